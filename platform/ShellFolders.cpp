/*
 * Answers folder and file queries through environment variables, the user database and POSIX
 * calls. The documents folder is found in steps: the home folder first, then the user-dirs entry,
 * then a default below home. Failures come back as an empty string or false, not as an exception
 * of their own.
 */
#include "platform/ShellFolders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
std::string homeFolderPath()
{
    if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] == '/')
        return home;

    // The entry sits in storage that a later call may overwrite, so the path is returned as a
    // copied string.
    if (const passwd* entry = getpwuid (getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;

    return {};
}

// The desktop's user-dirs file names the documents folder as XDG_DOCUMENTS_DIR="$HOME/...".
std::string documentsFolderFromUserDirs (const std::string& home)
{
    const char* configHome = std::getenv ("XDG_CONFIG_HOME");
    const std::string configFolder =
        (configHome != nullptr && configHome[0] == '/') ? std::string (configHome) : home + "/.config";
    std::ifstream userDirs (configFolder + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";

    for (std::string line; std::getline (userDirs, line);)
    {
        // Comparing a line shorter than the key is well defined and simply does not match.
        if (line.compare (0, key.size(), key) != 0)
            continue;

        std::string value = line.substr (key.size());
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr (1, value.size() - 2);

        // With home /home/u, $HOME/Docs becomes /home/u/Docs.
        if (value.compare (0, 5, "$HOME") == 0)
            value = home + value.substr (5);

        // A documents entry that is just the home folder means "no documents folder".
        if (!value.empty() && value.front() == '/' && value != home && value != home + "/")
            return value;
    }

    // Also reached when the file cannot be opened, since the loop then reads no line.
    return {};
}
} // namespace

std::string documentsFolderPath()
{
    const std::string home = homeFolderPath();
    if (home.empty())
        return {};

    if (std::string fromUserDirs = documentsFolderFromUserDirs (home); !fromUserDirs.empty())
        return fromUserDirs;

    return home + "/Documents";
}

std::string temporaryFolderPath()
{
    std::string folder = "/tmp";

    if (const char* tmpdir = std::getenv ("TMPDIR"); tmpdir != nullptr && tmpdir[0] == '/')
        folder = tmpdir;

    // The folder is not empty here, because an accepted TMPDIR starts with a slash, so back is
    // valid.
    if (folder.back() != '/')
        folder += '/';

    return folder;
}

bool pathExists (const std::string& path)
{
    struct stat attributes
    {
    };
    // stat follows links, so a link whose target is gone counts as not existing.
    return !path.empty() && ::stat (path.c_str(), &attributes) == 0;
}

bool isRegularFile (const std::string& path)
{
    struct stat attributes
    {
    };
    return !path.empty() && ::stat (path.c_str(), &attributes) == 0 && S_ISREG (attributes.st_mode);
}

bool replaceFile (const std::string& source, const std::string& target)
{
    // rename does not work across file systems, so source and target must be on the same one;
    // otherwise this returns false.
    return std::rename (source.c_str(), target.c_str()) == 0;
}
} // namespace platform
