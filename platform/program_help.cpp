/*
 * Builds the fixed Environment section of --help: the variables that place the Wine prefix, the
 * program's folder and the skin index, and how the game's own folders are found from the prefix's
 * registry.
 */
#include "program_help.hpp"

namespace platform {

std::string environmentHelp()
{
    // One literal returned whole; descriptions start at one column so they line up with the option
    // lines, and continuation lines keep that indent.
    return "Environment:\n"
           "  WINEPREFIX     the Wine prefix that holds the game; without it ~/.wine,\n"
           "                 Steam's Proton prefix of the Legacy Collection, then the\n"
           "                 Lutris and Bottles prefixes are searched, in that order\n"
           "  XDG_DATA_HOME  the program's own folder is $XDG_DATA_HOME/gladewick\n"
           "                 (default ~/.local/share/gladewick): errorlog.txt, temp and\n"
           "                 the stored replacements (storage) live there\n"
           "  XDG_CACHE_HOME the index of the skins found below Downloads and SavedSims\n"
           "                 is $XDG_CACHE_HOME/gladewick/skins.sqlite (default\n"
           "                 ~/.cache/gladewick/skins.sqlite); it is rebuilt when lost\n"
           "\n"
           "The game's folders are read from the prefix's registry (system.reg and\n"
           "user.reg): disc releases, the Ultimate Collection and the Legacy Collection\n"
           "are recognised; replacements are installed into the SavedSims folder below\n"
           "the user's \"EA Games/The Sims 2\" folder in the prefix.\n";
}

} // namespace platform
