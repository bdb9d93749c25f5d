#pragma once

#include <string>

// The few operating-system folder and file queries the editor makes directly, with the same
// meaning on every platform. Paths are UTF-8 and absolute.
namespace platform
{
// The user's documents folder (not created); empty when it cannot be determined.
std::string documentsFolderPath();

// The folder for temporary files, with a trailing separator, like the system's temp-path query.
std::string temporaryFolderPath();

// True when something (file, folder or other) exists at the path and its attributes can be read.
bool pathExists (const std::string& path);

// True when the path names a regular file (after following links): not a folder, pipe or device,
// so that reading it cannot block.
bool isRegularFile (const std::string& path);

// Moves a file onto a path in one step, replacing a file there: a reader sees the old file or
// the new one, never a part. Fails (false) when the target is a folder.
bool replaceFile (const std::string& source, const std::string& target);
} // namespace platform
