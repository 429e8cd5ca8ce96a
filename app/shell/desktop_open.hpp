#pragma once
// Hands a URL (mailto:, https:) to the desktop's program for it.
class QUrl;

namespace app::shell {

/// False when no program can be started for the URL: no desktop opener,
/// or (where the desktop can tell) no program set for the URL's scheme.
bool openWithDesktop(const QUrl& url);

} // namespace app::shell
