// PeerPython: runs a short script under Debian's Python (/usr/bin/python3)
// so that tests can have independent programs (psd-tools, Pillow, zipfile)
// write files for our readers and read the files we write.
//
// `PeerPython_Has` answers whether the interpreter and the named modules are
// there; a test skips with the reason when they are not. `PeerPython_Run`
// runs the script with the arguments (paths) and answers its exit status
// and its standard output; the script's errors go to the test's standard
// error. Header only; nothing is kept between calls.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline constexpr const char* PeerPythonPath = "/usr/bin/python3";

struct PeerPythonResult {
    int status = -1; // the exit status, -1 when the script could not be run
    std::string output;
};

inline std::string PeerPython_Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

inline PeerPythonResult PeerPython_Run(const std::string& script, const std::vector<std::string>& arguments = {})
{
    PeerPythonResult result;
    char scriptPath[] = "/tmp/penolith-peer-XXXXXX";
    int descriptor = ::mkstemp(scriptPath);
    if (descriptor < 0)
        return result;
    ::close(descriptor);
    std::ofstream(scriptPath) << script;
    std::string command = std::string(PeerPythonPath) + " " + PeerPython_Quote(scriptPath);
    for (const std::string& argument : arguments)
        command += " " + PeerPython_Quote(argument);
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, got);
        int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::unlink(scriptPath);
    return result;
}

// Whether /usr/bin/python3 runs and imports every module named.
inline bool PeerPython_Has(const std::vector<std::string>& modules)
{
    if (::access(PeerPythonPath, X_OK) != 0)
        return false;
    std::string script;
    for (const std::string& module : modules)
        script += "import " + module + "\n";
    return PeerPython_Run(script).status == 0;
}
