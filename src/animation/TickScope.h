#pragma once
// Counts the timer handlers of a lesson player that are running, so that a
// start asked for meanwhile can wait for the next tick; survives the player
// being freed by what a handler calls (the alive flag is shared with it).
#include <memory>

namespace mirtas {

class TTickScope {
public:
    TTickScope(int &aDepth, std::shared_ptr<bool> aAlive) : FDepth(aDepth), FAlive(std::move(aAlive)) { ++FDepth; }
    ~TTickScope()
    {
        if (*FAlive)
            --FDepth;
    }
    TTickScope(const TTickScope &) = delete;
    TTickScope &operator=(const TTickScope &) = delete;
    bool Alive() const { return *FAlive; }

private:
    int &FDepth;
    std::shared_ptr<bool> FAlive;
};

} // namespace mirtas
