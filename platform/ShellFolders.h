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
bool pathExists(const std::string& path);
} // namespace platform
