#pragma once
// Messages to the teacher: fixed Japanese texts in message boxes. The model
// only talks to this interface; the app shows real boxes, tests script the
// answers and read what was said.
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace mirtas {

enum class TMsgKind { Information, Warning, Error, Question };
// The answers a box can give.
enum class TMsgAnswer { Ok, Yes, No, Cancel };
// The buttons offered.
enum class TMsgButtons { Ok, YesNo, YesNoCancel, OkCancel };

class IMessageService {
public:
    virtual ~IMessageService() = default;
    virtual TMsgAnswer show(TMsgKind kind, const QString &text, TMsgButtons buttons = TMsgButtons::Ok) = 0;
    void inform(const QString &text) { show(TMsgKind::Information, text); }
    void error(const QString &text) { show(TMsgKind::Error, text); }
    bool ask(const QString &text) { return show(TMsgKind::Question, text, TMsgButtons::YesNo) == TMsgAnswer::Yes; }
};

// Records every message; answers from a script, then with a default.
class TScriptedMessages final : public IMessageService {
public:
    struct Shown {
        TMsgKind kind;
        QString text;
        TMsgButtons buttons;
    };
    TMsgAnswer show(TMsgKind kind, const QString &text, TMsgButtons buttons) override
    {
        FShown.push_back({kind, text, buttons});
        if (FAnswers.empty())
            return FDefault;
        const TMsgAnswer a = FAnswers.front();
        FAnswers.pop_front();
        return a;
    }
    void script(TMsgAnswer a) { FAnswers.push_back(a); }
    void setDefault(TMsgAnswer a) { FDefault = a; }
    const std::vector<Shown> &shown() const { return FShown; }
    QStringList texts() const
    {
        QStringList l;
        for (const auto &s : FShown)
            l << s.text;
        return l;
    }
    void clear() { FShown.clear(); }
private:
    std::deque<TMsgAnswer> FAnswers;
    std::vector<Shown> FShown;
    TMsgAnswer FDefault = TMsgAnswer::Ok;
};

} // namespace mirtas
