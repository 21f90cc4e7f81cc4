// The sound device over Qt Multimedia, played for real: a short tone written
// by the test goes through the media backend, and the device tells its end.
// The test is silent on every machine: the GStreamer sinks that reach sound
// hardware are ranked out, so the automatic audio sink falls back to its
// silent one. Only a Qt without any media backend skips it.
#include "platform/SoundDevice.h"

#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace mirtas;

namespace {

// A mono 16-bit PCM WAV file of a sine tone.
QByteArray sineWav(int aMs, int aRate = 8000, double aHz = 440.0)
{
    const int samples = aRate * aMs / 1000;
    QByteArray data;
    QDataStream pcm(&data, QIODevice::WriteOnly);
    pcm.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i)
        pcm << qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * aHz * i / aRate)));

    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(aRate) << quint32(aRate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    return wav;
}

QString writeFile(const QTemporaryDir &aDir, const QString &aName, const QByteArray &aBytes)
{
    const QString path = aDir.filePath(aName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(aBytes);
    return path;
}

// Runs the event loop until aDone answers true or aMs have passed.
bool waitFor(const std::function<bool()> &aDone, int aMs)
{
    QElapsedTimer t;
    t.start();
    while (!aDone()) {
        if (t.elapsed() > aMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

class QtSoundDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Read once, when the backend starts GStreamer.
        qputenv("GST_PLUGIN_FEATURE_RANK", "pulsesink:NONE,pipewiresink:NONE,alsasink:NONE,jackaudiosink:NONE,"
                                           "oss4sink:NONE,osssink:NONE,openalsink:NONE");
    }
    void SetUp() override
    {
        if (!TQtSoundDevice::available())
            GTEST_SKIP() << "Qt Multimedia has no media backend here (install the GStreamer plugins "
                            "with scripts/install-deps)";
        ASSERT_TRUE(dir.isValid());
    }

    QTemporaryDir dir;
    TQtSoundDevice device;
};

TEST_F(QtSoundDeviceTest, PlaysAWavToItsEndAndSaysSo)
{
    const QString wav = writeFile(dir, QStringLiteral("tone.wav"), sineWav(300));
    int finished = 0;
    // As the program's player does: the end closes the device.
    device.onFinished = [&] {
        ++finished;
        device.close();
    };

    ASSERT_TRUE(device.open(wav)) << device.lastError().toStdString();
    EXPECT_EQ(device.fileName(), wav);
    ASSERT_TRUE(device.play()) << device.lastError().toStdString();
    EXPECT_EQ(finished, 0) << "the end is told from the event loop, never from play";
    EXPECT_TRUE(waitFor([&] { return device.isPlaying() && device.position() > 0; }, 5000))
        << "never heard playing: " << device.lastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return finished > 0; }, 10000))
        << "the end was never told: " << device.lastError().toStdString();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(device.lastError().isEmpty()) << device.lastError().toStdString();

    // The same file again: the device is usable once more.
    ASSERT_TRUE(device.open(wav));
    ASSERT_TRUE(device.play());
    EXPECT_TRUE(waitFor([&] { return finished == 2; }, 10000));
}

TEST_F(QtSoundDeviceTest, StoppedOrClosedSoundsAreNotToldAsFinished)
{
    const QString wav = writeFile(dir, QStringLiteral("long.wav"), sineWav(3000));
    int finished = 0;
    device.onFinished = [&] { ++finished; };

    ASSERT_TRUE(device.open(wav));
    ASSERT_TRUE(device.play());
    ASSERT_TRUE(waitFor([&] { return device.position() > 0; }, 5000)) << device.lastError().toStdString();
    device.close();
    EXPECT_FALSE(device.isPlaying());
    waitFor([] { return false; }, 300);
    EXPECT_EQ(finished, 0);
}

TEST_F(QtSoundDeviceTest, FilesThatCannotBePlayedAreRefusedOrToldAsEnded)
{
    int finished = 0;
    device.onFinished = [&] { ++finished; };
    EXPECT_FALSE(device.open(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.play());

    // Not a sound at all: accepted by open (decoding happens later), then
    // told as ended with the backend's reason.
    const QString junk = writeFile(dir, QStringLiteral("junk.wav"), QByteArray(4000, '\x5a'));
    if (device.open(junk) && device.play()) {
        EXPECT_TRUE(waitFor([&] { return finished == 1; }, 10000));
    }
    EXPECT_FALSE(device.lastError().isEmpty());
}

} // namespace
