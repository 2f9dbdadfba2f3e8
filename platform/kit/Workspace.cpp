/*
 * Passes a link to the installed handler or else to Qt's desktop services, and returns the
 * receiver's answer.
 */
#include "kit/Workspace.h"

#include "kit/Application.h"

#include <QDesktopServices>
#include <QUrl>

namespace kit {

namespace {

std::function<bool(const std::string&)>& Handler()
{
    static std::function<bool(const std::string&)> handler;
    return handler;
}

} // namespace

bool Workspace_OpenURL(const std::string& url)
{
    if (url.empty())
        return false;
    // Asked before the display check, so a handler also works without a display.
    if (Handler())
        return Handler()(url);
    if (!Application_HasDisplay())
        return false;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void Workspace_SetOpenURLHandler(std::function<bool(const std::string&)> handler) { Handler() = std::move(handler); }

} // namespace kit
