/*
 * This file reads the test input scripts and plays them against a mouse handler. Run splits the
 * text into lines at newlines or " / ". Line reads leading modifiers, a verb, an optional button
 * and points, then calls the handler's mouse methods. Pressed buttons stay in FHeld and held
 * modifiers in FKept across lines, so both join the shift state of every later event. FPos keeps
 * the last pointer position, where moves start and where a release without a point lands. Key
 * sends keys to an authoring handler. An unreadable line fails the test through ADD_FAILURE and
 * sends nothing.
 */
#include "interact/InputScript.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace mirtas::test {

namespace {

// Only "X,Y" with exactly two integer parts is accepted. Spaces around each number are allowed,
// and any other number of commas fails.
bool ReadPoint(const QString &aText, QPoint &aPoint)
{
    const QStringList parts = aText.split(u',');
    if (parts.size() != 2)
        return false;
    bool okX = false, okY = false;
    aPoint = QPoint(parts[0].trimmed().toInt(&okX), parts[1].trimmed().toInt(&okY));
    return okX && okY;
}

// A word that is no modifier gives 0, which ends the modifier loop in Line.
TShiftState ModifierOf(const QString &aWord)
{
    if (aWord == u"shift")
        return ssShift;
    if (aWord == u"ctrl")
        return ssCtrl;
    if (aWord == u"alt")
        return ssAlt;
    return 0;
}

bool ButtonOf(const QString &aWord, TMouseButton &aButton)
{
    if (aWord == u"left")
        aButton = mbLeft;
    else if (aWord == u"right")
        aButton = mbRight;
    else if (aWord == u"middle")
        aButton = mbMiddle;
    else
        return false;
    return true;
}

} // namespace

void TInputScript::Run(const QString &aScript)
{
    // The split is at a newline or at a slash with a space on each side, so "a/b" stays one line.
    for (const QString &line : aScript.split(QRegularExpression(QStringLiteral("\\n| / ")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            Line(line.trimmed());
}

void TInputScript::Line(const QString &aLine)
{
    QStringList words = aLine.split(u' ', Qt::SkipEmptyParts);
    // Modifiers kept by an earlier "hold" apply to every event of this line.
    TShiftState mods = FKept;
    while (!words.isEmpty() && ModifierOf(words.front())) {
        mods |= ModifierOf(words.front());
        words.pop_front();
    }
    if (words.isEmpty()) {
        ADD_FAILURE() << "no verb: " << aLine.toStdString();
        return;
    }
    const QString verb = words.takeFirst();
    TMouseButton button = mbLeft;
    // The button word is optional and defaults to left. It is removed before points are read, so
    // "release left 10,10" finds its point at index 0.
    if (!words.isEmpty() && ButtonOf(words.front(), button))
        words.pop_front();
    auto point = [&](int aIndex, QPoint &aPoint) {
        if (aIndex < words.size() && ReadPoint(words[aIndex], aPoint))
            return true;
        ADD_FAILURE() << "no point in: " << aLine.toStdString();
        return false;
    };
    auto press = [&](QPoint p, TShiftState extra) {
        FPos = p;
        // The button's flag is set before the call, so the press reports its own button as held,
        // as a real mouse would.
        FHeld |= buttonFlag(button);
        FHandler.MouseDown(button, TShiftState(mods | FHeld | extra), p.x(), p.y());
    };
    auto release = [&](QPoint p) {
        FPos = p;
        // The release clears the flag first, so its shift state leaves out the released button.
        FHeld &= TShiftState(~buttonFlag(button));
        FHandler.MouseUp(button, TShiftState(mods | FHeld), p.x(), p.y());
    };
    auto moves = [&](QPoint to, int n) {
        const QPoint from = FPos;
        for (int i = 1; i <= n; ++i) {
            // Each step uses integer division and the last step lands exactly on the target. From
            // (0,0) to (10,0) with n = 3, the moves go to x 3, 6 and 10.
            const QPoint p(from.x() + (to.x() - from.x()) * i / n, from.y() + (to.y() - from.y()) * i / n);
            FPos = p;
            FHandler.MouseMove(TShiftState(mods | FHeld), p.x(), p.y());
        }
    };
    // "xN" gives N, and a missing count gives 1. A word like "x0" or "xy" gives 0, and then no
    // move is sent.
    auto count = [&](int aIndex) {
        if (aIndex < words.size() && words[aIndex].startsWith(u'x'))
            return words[aIndex].mid(1).toInt();
        return 1;
    };

    QPoint p, q;
    if (verb == u"press") {
        if (point(0, p))
            press(p, 0);
    } else if (verb == u"move") {
        if (point(0, p))
            moves(p, count(1));
    } else if (verb == u"release") {
        // Without a point the release happens at FPos. An unreadable point fails the test but
        // still releases at FPos.
        release(words.isEmpty() ? FPos : (point(0, p) ? p : FPos));
    } else if (verb == u"click") {
        if (point(0, p)) {
            press(p, 0);
            release(p);
        }
    } else if (verb == u"drag") {
        // The points sit at words 0 and 2 because word 1 is the arrow, which is never checked.
        if (point(0, p) && point(2, q)) {
            press(p, 0);
            moves(q, count(3));
            release(q);
        }
    } else if (verb == u"dblclick") {
        if (point(0, p)) {
            FPos = p;
            // DblClick goes to the handler before the press, and the press then carries ssDouble.
            FHandler.DblClick();
            press(p, ssDouble);
            release(p);
        }
    } else if (verb == u"hold" || verb == u"let") {
        // "hold" and "let" only change FKept for later lines. A word that is not a modifier adds
        // or removes nothing.
        for (const QString &w : words)
            FKept = verb == u"hold" ? TShiftState(FKept | ModifierOf(w)) : TShiftState(FKept & ~ModifierOf(w));
    } else if (verb == u"key") {
        Key(words.join(u' '));
    } else {
        ADD_FAILURE() << "unknown verb: " << aLine.toStdString();
    }
}

void TInputScript::Key(const QString &aKey)
{
    // In "Ctrl+Left" the last part is the key and the earlier parts are modifiers. These are
    // lowercased, so "Ctrl" matches "ctrl".
    QStringList parts = aKey.split(u'+');
    const QString name = parts.takeLast();
    TShiftState mods = FKept;
    for (const QString &m : parts)
        mods |= ModifierOf(m.toLower());
    // The handler is only known as a TMouseEventHandler, so the authoring methods need a cast; any
    // other handler fails the test.
    auto *author = dynamic_cast<TAuthorHandler *>(&FHandler);
    if (!author) {
        ADD_FAILURE() << "keys reach only the authoring handler: " << aKey.toStdString();
        return;
    }
    if (name == u"Left")
        author->KeyArrow(TAuthorHandler::vkLeft, mods);
    else if (name == u"Up")
        author->KeyArrow(TAuthorHandler::vkUp, mods);
    else if (name == u"Right")
        author->KeyArrow(TAuthorHandler::vkRight, mods);
    else if (name == u"Down")
        author->KeyArrow(TAuthorHandler::vkDown, mods);
    else if (name == u"Tab")
        author->KeyTab();
    else if (name == u"Delete")
        author->DeleteSelection();
    else if (name == u"A" && held(mods, ssCtrl))
        author->SelectAll();
    else if (name == u"Escape")
        author->ClearSelection();
    else
        ADD_FAILURE() << "unknown key: " << aKey.toStdString();
}

} // namespace mirtas::test
