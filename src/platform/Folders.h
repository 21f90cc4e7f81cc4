#pragma once
// The folders of the program: the program folder, the settings file, and the
// product folder with its sub-folders under the shared documents folder.
// Everything comes from TFolderInputs, so tests never depend on the real
// environment; fromEnvironment() gathers the real values. The process's
// current directory is never changed.
#include <QString>

namespace mirtas {

class IMessageService;

struct TFolderInputs {
    QString executablePath;    // the program file
    QString iniOverride;       // MIRTAS_INI: settings file elsewhere
    QString sharedDirOverride; // MIRTAS_SHARED_DIR: shared documents folder elsewhere
    QString documentsDir;      // the system's documents folder; "" when the query gave none
    QString homeDir;           // last resort when there is neither of the two above

    static TFolderInputs fromEnvironment();
};

class TFolders {
public:
    explicit TFolders(const TFolderInputs &in);

    QString programDir() const { return FProgramDir; }
    // The program path with ".ini" in place of its extension, unless overridden.
    QString settingsFile() const { return FSettingsFile; }
    // MIRTAS_SHARED_DIR, else the documents folder, else the home folder.
    QString sharedDocumentsDir() const { return FSharedDir; }
    // False when neither the override nor the system query gave a folder.
    bool sharedDirFromSystem() const { return FFromSystem; }

    // Sets the product folder (the built-in "ホルダー"/"トップ"); a text that
    // does not reduce to a plain folder name leaves it unchanged.
    void setMirtasHolder(const QString &productFolder);
    // Relative to the shared documents folder.
    QString topDir() const { return FTopDir; }
    QString userOriginalDir() const { return FTopDir + QStringLiteral("/ユーザーオリジナル"); }
    QString materialDir() const { return FTopDir + QStringLiteral("/教材"); }
    QString stillDir() const { return FTopDir + QStringLiteral("/静止画"); }
    QString soundDir() const { return FTopDir + QStringLiteral("/音"); }
    // Absolute paths.
    QString sharedPath(const QString &relative) const;
    QString topPath() const { return sharedPath(FTopDir); }
    QString bookFolder() const { return sharedPath(materialDir()); }

    // Creates the book folder with every missing parent; false when it cannot.
    bool ensureBookFolder() const;

    // Start-up is over: a missing shared folder is no longer reported.
    void setStartupFinished() { FStartupFinished = true; }
    // True when the product folder exists. When it does not, and the shared
    // folder did not come from the system, and start-up is still running, the
    // teacher is told once.
    bool checkSharedFolder(IMessageService &messages);
    static QString missingFolderMessage(const QString &path);

private:
    QString FProgramDir;
    QString FSettingsFile;
    QString FSharedDir;
    bool FFromSystem = false;
    QString FTopDir;
    bool FStartupFinished = false;
    bool FReported = false;
};

} // namespace mirtas
