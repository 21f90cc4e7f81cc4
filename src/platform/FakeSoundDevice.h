#pragma once
// A sound device for tests: it plays nothing, keeps what it was asked to do
// and lets the test end a sound (finish) or make the device refuse files.
#include "platform/SoundDevice.h"

#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace mirtas {

class TFakeSoundDevice final : public ISoundDevice {
public:
    bool open(const QString &aPath) override
    {
        close();
        Calls << QStringLiteral("open ") + aPath;
        if (RefuseOpen || !QFileInfo(aPath).isFile())
            return false;
        FFile = aPath;
        return true;
    }
    bool play() override
    {
        Calls << QStringLiteral("play");
        if (FFile.isEmpty() || RefusePlay)
            return false;
        FPlaying = true;
        Played << FFile;
        return true;
    }
    void stop() override
    {
        Calls << QStringLiteral("stop");
        FPlaying = false;
    }
    void close() override
    {
        if (FFile.isEmpty() && !FPlaying)
            return;
        Calls << QStringLiteral("close");
        FPlaying = false;
        FFile.clear();
        FPosition = 0;
    }
    bool isOpen() const override { return !FFile.isEmpty(); }
    bool isPlaying() const override { return FPlaying; }
    QString fileName() const override { return FFile; }
    qint64 position() const override { return FPosition; }
    void setPosition(qint64 aMs) override
    {
        Calls << QStringLiteral("position %1").arg(aMs);
        FPosition = aMs;
    }

    // The sound playing comes to its end, as the event loop would tell it.
    void finish()
    {
        if (!FPlaying)
            return;
        FPlaying = false;
        if (onFinished)
            onFinished();
    }

    QStringList Played; // every file that started playing, in order
    QStringList Calls;  // "open <path>", "play", "stop", "close", "position <ms>"
    bool RefuseOpen = false;
    bool RefusePlay = false; // a file the device cannot decode

private:
    QString FFile;
    bool FPlaying = false;
    qint64 FPosition = 0;
};

} // namespace mirtas
