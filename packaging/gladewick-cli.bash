# bash completion for gladewick-cli
# The commands and their options are read from "gladewick-cli --help" and the
# NPC names from "gladewick-cli npcs", so whatever the installed program
# offers is what completes.

# "NAME ARGUMENTS", one line per command, from the Commands section of --help.
_gladewick_cli_usage_lines()
{
    "$1" --help 2>/dev/null | awk '/^Commands/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { $1 = $1; print }'
}

_gladewick_cli_npc_names()
{
    "$1" npcs 2>/dev/null | awk -F '\t' 'NR > 1 && $2 != "" { print $2 }'
}

_gladewick_cli()
{
    local cur prev words cword
    _init_completion -n = || return
    local program=${words[0]}

    if [[ $cword -eq 1 ]]; then
        local commands
        commands=$(_gladewick_cli_usage_lines "$program" | awk '{ print $1 }' | sort -u)
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    if [[ $prev == --npc ]]; then
        # Names hold spaces: offer each whole, quoted for the command line.
        # The word as typed may escape its spaces or open a quote.
        local IFS=$'\n' name unquoted=${cur//\\/}
        unquoted=${unquoted#[\"\']}
        COMPREPLY=()
        while read -r name; do
            [[ $name == "$unquoted"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
        done < <(_gladewick_cli_npc_names "$program")
        return
    fi

    if [[ $cur == -* ]]; then
        local usage options
        usage=$(_gladewick_cli_usage_lines "$program" | awk -v c="${words[1]}" '$1 == c')
        options=$(grep -o -- '--[a-z][a-z0-9-]*' <<<"$usage" | sort -u)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # add takes downloads: packages, .sims2pack files and archives.
    if [[ ${words[1]} == add && $prev != --folder ]]; then
        _filedir '@(package|sims2pack|zip|rar|7z|tar|tgz|gz|bz2|xz|zst)'
        return
    fi

    # Everything else is a path: packages, folders, output files.
    _filedir
}
complete -F _gladewick_cli gladewick-cli
