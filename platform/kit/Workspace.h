// Workspace: hands web and mail links to the desktop (the default browser,
// the mail program).
//
// Workspace_OpenURL answers whether the desktop took the link: false for an
// empty link, or without a display. A handler set with
// Workspace_SetOpenURLHandler receives every link instead (tests). Main
// thread only.
#pragma once

#include <functional>
#include <string>

namespace kit {

bool Workspace_OpenURL(const std::string& url);
// Null returns to the desktop.
void Workspace_SetOpenURLHandler(std::function<bool(const std::string& url)> handler);

} // namespace kit
