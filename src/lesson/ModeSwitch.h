#pragma once
// The switch between authoring and a lesson. The authoring book is written
// into the mode-switch stream and the lesson book is read back from it with
// the lesson's classes, so the two modes never share an object; the
// authoring book itself stays in memory as it was (with its history and
// modified state) and is the one shown again when the lesson ends. The
// lesson's changes are never written back.
#include <QString>
#include <stdexcept>

namespace mirtas {

class TAppContext;

// The switch failed; everything is back in authoring. what() is UTF-8.
class EModeSwitchError : public std::runtime_error {
public:
    explicit EModeSwitchError(const QString &aMessage) : std::runtime_error(aMessage.toStdString()), Message(aMessage) {}
    QString Message;
};

class TModeSwitch {
public:
    explicit TModeSwitch(TAppContext &aContext) : FContext(aContext) {}

    // Authoring → lesson: the lesson book is the authoring book as it is now
    // (the previous hand-over when the authoring book has no current page),
    // opened for the lesson (with the saved pages when the save book asks
    // for it) at aPage (at least 1). Throws EModeSwitchError after putting
    // everything back in authoring.
    void ToLesson(int aPage);
    // Lesson → authoring: the lesson book and the save book's page shown are
    // closed, the authoring book becomes current again. Returns the lesson's
    // page number.
    int ToAuthoring();
    bool InLesson() const { return FInLesson; }

private:
    // Back to authoring after a failure or at the end of a lesson.
    void Restore();

    TAppContext &FContext;
    double FAuthorZoom = 1.0;
    bool FInLesson = false;
};

} // namespace mirtas
