#pragma once
// Chooses a folder row and then a file row in the skin picker, as clicks would.
#include <QListWidget>
#include <QString>

#include "app/builder/frm_skin_picker.hpp"

namespace tests {

inline void chooseInPicker(app::builder::frmSkinPicker& picker, const QString& folder, const QString& file)
{
    auto* folders = picker.findChild<QListWidget*>(QStringLiteral("lstFolders"));
    folders->setCurrentItem(folders->findItems(folder, Qt::MatchExactly).value(0));
    auto* files = picker.findChild<QListWidget*>(QStringLiteral("lstFiles"));
    files->setCurrentItem(files->findItems(file, Qt::MatchExactly).value(0));
}

} // namespace tests
