#pragma once
// Opens the skin picker and chooses rows in it, as clicks would.
#include <cstdint>
#include <memory>
#include <optional>

#include <QLatin1String>
#include <QListWidget>
#include <QString>

#include <gtest/gtest.h>

#include "app/builder/frm_skin_picker.hpp"
#include "tests/app/window_focus.hpp"

namespace tests {

inline void chooseInPicker(app::builder::frmSkinPicker& picker, const QString& folder, const QString& file)
{
    auto* folders = picker.findChild<QListWidget*>(QStringLiteral("lstFolders"));
    folders->setCurrentItem(folders->findItems(folder, Qt::MatchExactly).value(0));
    auto* files = picker.findChild<QListWidget*>(QStringLiteral("lstFiles"));
    files->setCurrentItem(files->findItems(file, Qt::MatchExactly).value(0));
}

/// A picker opened, optionally fitted to an NPC, and its children by name.
struct OpenedPicker {
    void open(std::optional<std::int32_t> npc)
    {
        picker = std::make_unique<app::builder::frmSkinPicker>();
        if (npc)
            picker->setFitNpc(*npc);
        ASSERT_NO_FATAL_FAILURE(tests::activate(*picker));
    }
    template <class T>
    T* child(const char* name)
    {
        return picker->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<app::builder::frmSkinPicker> picker;
};

} // namespace tests
