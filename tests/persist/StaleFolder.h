#pragma once
// A media folder as a program that was killed leaves it: "mirtas-XXXXXX"
// with a media file, and beside it the owner lock of a process that has ended.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

namespace mirtas::test {

// The lock file the platform writes, with the id of a process that is gone.
inline QByteArray deadOwnerLock()
{
    QTemporaryDir scratch;
    const QString at = scratch.filePath(QStringLiteral("x.lock"));
    QByteArray held;
    {
        QLockFile lock(at);
        if (!lock.tryLock(0))
            return {};
        QFile f(at);
        if (f.open(QIODevice::ReadOnly))
            held = f.readAll();
    }
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForStarted();
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    return QByteArray::number(pid > 0 ? pid : 0x3FFFFFFF) + held.mid(held.indexOf('\n'));
}

// Makes aBase/aName (a folder a killed program left) and returns its path.
inline QString makeStaleFolder(const QString &aBase, const QString &aName)
{
    const QString folder = QDir(aBase).filePath(aName);
    QDir().mkpath(folder);
    QFile media(QDir(folder).filePath(QStringLiteral("chime.wav")));
    if (media.open(QIODevice::WriteOnly))
        media.write("RIFF");
    QFile lock(folder + QStringLiteral(".lock"));
    if (lock.open(QIODevice::WriteOnly))
        lock.write(deadOwnerLock());
    return folder;
}

} // namespace mirtas::test
