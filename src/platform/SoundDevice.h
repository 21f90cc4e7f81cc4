#pragma once
// The sound device: the platform's media player that every sound of the
// program plays through. It holds one file at a time; play starts the sound
// and returns at once. When a sound that was playing comes to its end, or
// fails on the way (a file that cannot be decoded), onFinished is called on
// the GUI thread, always from the event loop and never from inside one of
// the device's own calls, so a handler may close or reopen the device. No
// call throws: a file that cannot be used is answered with false.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace mirtas {

class ISoundDevice {
public:
    virtual ~ISoundDevice() = default;

    // Takes the file for playing (whatever was open is closed first); false,
    // with nothing open, when there is no such file or the device is not
    // available.
    virtual bool open(const QString &aPath) = 0;
    // Starts the open file and returns without waiting; false when nothing
    // is open or the device refused.
    virtual bool play() = 0;
    virtual void stop() = 0;
    // Stops and forgets the file.
    virtual void close() = 0;

    virtual bool isOpen() const = 0;
    virtual bool isPlaying() const = 0;
    // The file open, or "".
    virtual QString fileName() const = 0;
    // Milliseconds from the start of the sound.
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 aMs) = 0;

    // The sound that was playing has ended (or failed). Not called after
    // stop or close, nor for a file opened since.
    std::function<void()> onFinished;
};

// The device over Qt Multimedia (QMediaPlayer with a QAudioOutput), which
// decodes through the system's media framework (GStreamer on Linux). The
// player is made on the first open, so a program that never plays a sound
// never loads the backend.
class TQtSoundDevice final : public ISoundDevice {
public:
    TQtSoundDevice();
    ~TQtSoundDevice() override;
    TQtSoundDevice(const TQtSoundDevice &) = delete;
    TQtSoundDevice &operator=(const TQtSoundDevice &) = delete;

    bool open(const QString &aPath) override;
    bool play() override;
    void stop() override;
    void close() override;
    bool isOpen() const override;
    bool isPlaying() const override;
    QString fileName() const override;
    qint64 position() const override;
    void setPosition(qint64 aMs) override;

    // Whether Qt has a media backend at all.
    static bool available();
    // The backend's text for the last failure ("" when none).
    QString lastError() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace mirtas
