#pragma once
// Saves a picture of a window when GLADEWICK_SCREENSHOT_DIR names a folder
// (run under Xvfb to look at the windows); does nothing otherwise.
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace tests {

inline void screenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("GLADEWICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace tests
