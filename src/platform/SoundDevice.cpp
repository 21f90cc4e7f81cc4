/*
 * A QMediaPlayer is wrapped, made by ensurePlayer on the first successful file check in open.
 * TImpl keeps the file name, last error, a generation counter and a Started flag. open, stop and
 * close each bump Generation, and stop and close clear Started. The player's end, invalid-media
 * and error signals call finished(), which queues onFinished only when Started was set, and drops
 * it if Generation changed before it runs. A notification therefore reaches only the file that was
 * started and is still current.
 */
#include "platform/SoundDevice.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

namespace mirtas {

struct TQtSoundDevice::TImpl {
    explicit TImpl(TQtSoundDevice &aOwner) : Owner(aOwner) {}

    // Makes the player and its output on first use; false when Qt has no
    // media backend.
    bool ensurePlayer()
    {
        // Once made, the player is reused; later calls only report whether the backend is
        // available.
        if (Player)
            return Player->isAvailable();
        Output = new QAudioOutput(&Context);
        Player = new QMediaPlayer(&Context);
        Player->setAudioOutput(Output);
        // InvalidMedia counts as an end too, so a started file that cannot be decoded still
        // reaches onFinished.
        QObject::connect(Player, &QMediaPlayer::mediaStatusChanged, &Context, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                finished();
        });
        QObject::connect(Player, &QMediaPlayer::errorOccurred, &Context,
                         [this](QMediaPlayer::Error aError, const QString &aText) {
                             if (aError == QMediaPlayer::NoError)
                                 return;
                             // When the backend gives no text, the numeric error code is used
                             // instead.
                             LastError = aText.isEmpty() ? QStringLiteral("media error %1").arg(int(aError)) : aText;
                             finished();
                         });
        return Player->isAvailable();
    }

    // The end of the sound that is playing, told from the event loop; a
    // file opened or closed in between makes the news stale.
    void finished()
    {
        // Started lets only the first of several end signals through (for example an error
        // followed by InvalidMedia). It also stops signals after stop or close from notifying.
        if (!Started)
            return;
        Started = false;
        // The generation is captured now. An open, stop or close that runs before the queued call
        // bumps it, and the stale call then does nothing.
        const quint64 generation = Generation;
        QMetaObject::invokeMethod(
            &Context,
            [this, generation] {
                if (generation == Generation && Owner.onFinished)
                    Owner.onFinished();
            },
            Qt::QueuedConnection);
    }

    TQtSoundDevice &Owner;
    QObject Context; // owns the player and the output; queued news dies with it
    QMediaPlayer *Player = nullptr;
    QAudioOutput *Output = nullptr;
    QString FileName;
    QString LastError;
    quint64 Generation = 0;
    bool Started = false; // played since it was opened, and not ended yet
};

TQtSoundDevice::TQtSoundDevice() : F(std::make_unique<TImpl>(*this)) {}

TQtSoundDevice::~TQtSoundDevice()
{
    // Cleared first, so no handler runs while the device is being destroyed.
    onFinished = nullptr;
    close();
}

bool TQtSoundDevice::available()
{
    // A throwaway player is made only to ask the question; this loads the backend even if no sound
    // is ever opened.
    QMediaPlayer probe;
    return probe.isAvailable();
}

bool TQtSoundDevice::open(const QString &aPath)
{
    close();
    // The file is checked before ensurePlayer, so a missing file never creates the player.
    if (!QFileInfo(aPath).isFile()) {
        F->LastError = QStringLiteral("no such file: ") + aPath;
        return false;
    }
    if (!F->ensurePlayer()) {
        F->LastError = QStringLiteral("no media backend");
        return false;
    }
    F->LastError.clear();
    // Bumped before setSource, so any end notice still queued for the previous file is stale.
    ++F->Generation;
    F->Player->setSource(QUrl::fromLocalFile(QFileInfo(aPath).absoluteFilePath()));
    // Only an error present right after setSource is caught here. Failures reported later arrive
    // through the signals connected in ensurePlayer.
    if (F->Player->error() != QMediaPlayer::NoError) {
        F->LastError = F->Player->errorString();
        close();
        return false;
    }
    // FileName is set only on success, and isOpen depends on it.
    F->FileName = aPath;
    return true;
}

bool TQtSoundDevice::play()
{
    if (!isOpen() || F->Player->error() != QMediaPlayer::NoError)
        return false;
    // Started is set before play(), so an end or error signal emitted during play() itself still
    // reaches finished().
    F->Started = true;
    F->Player->play();
    if (F->Player->error() != QMediaPlayer::NoError) {
        F->Started = false;
        return false;
    }
    return true;
}

void TQtSoundDevice::stop()
{
    if (!F->Player)
        return;
    F->Started = false;
    // The bump makes an end notice already queued stale, so nothing is reported after stop.
    ++F->Generation;
    F->Player->stop();
}

void TQtSoundDevice::close()
{
    if (!F->Player)
        return;
    F->Started = false;
    ++F->Generation;
    F->Player->stop();
    // The source is reset only when a file was set; after a failed open FileName is already empty.
    if (!F->FileName.isEmpty())
        F->Player->setSource(QUrl());
    F->FileName.clear();
}

bool TQtSoundDevice::isOpen() const { return F->Player && !F->FileName.isEmpty(); }

bool TQtSoundDevice::isPlaying() const
{
    return isOpen() && F->Player->playbackState() == QMediaPlayer::PlayingState;
}

QString TQtSoundDevice::fileName() const { return F->FileName; }

qint64 TQtSoundDevice::position() const { return isOpen() ? F->Player->position() : 0; }

void TQtSoundDevice::setPosition(qint64 aMs)
{
    // Negative positions are clamped to 0.
    if (isOpen())
        F->Player->setPosition(qMax<qint64>(0, aMs));
}

QString TQtSoundDevice::lastError() const { return F->LastError; }

} // namespace mirtas
