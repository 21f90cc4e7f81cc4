#pragma once
// The folders of a program started in a test: everything inside one
// temporary folder ("bin" for the program, "shared" for the documents,
// "home" for the user).
#include "platform/Folders.h"

#include <QTemporaryDir>

namespace mirtas::test {

inline TFolderInputs folderInputs(const QTemporaryDir &aRoot, bool aSharedOverride = true)
{
    TFolderInputs in;
    in.executablePath = aRoot.filePath(QStringLiteral("bin/mirtas"));
    if (aSharedOverride)
        in.sharedDirOverride = aRoot.filePath(QStringLiteral("shared"));
    in.homeDir = aRoot.filePath(QStringLiteral("home"));
    return in;
}

} // namespace mirtas::test
