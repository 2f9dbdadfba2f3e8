// StandardErrorCapture: runs a body with standard error redirected into a
// pipe and answers what was written there (small outputs only: the pipe is
// read after the body ends).
#pragma once

#include <string>
#include <unistd.h>

template <typename Body>
std::string StandardErrorCapture(Body body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::string();
    int saved = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    body();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    return text;
}
