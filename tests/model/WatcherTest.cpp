// Non-owning references told when their node goes: each node tells only
// those that watch it.
#include "ModelFixture.h"

#include "model/NullObj.h"

namespace mirtas::test {
namespace {

struct TRecorder : IObjWatcher {
    void ObjectGone(const TCommonObj *aObj) override { gone.push_back(aObj); }
    std::vector<const TCommonObj *> gone;
};

class WatcherTest : public ModelTest {};

TEST_F(WatcherTest, ANodeTellsOnlyItsOwnWatchersAndEachOnce)
{
    TRecorder watchA, watchB, dropped;
    auto a = leaf();
    auto b = leaf();
    const TCommonObj *aWas = a.get();
    a->AddWatcher(&watchA);
    a->AddWatcher(&watchA); // registered twice, let go once: still watching
    a->RemoveWatcher(&watchA);
    a->AddWatcher(&dropped);
    a->RemoveWatcher(&dropped);
    b->AddWatcher(&watchB);
    b->RemoveWatcher(&watchA); // never registered there: nothing happens

    a.reset();
    EXPECT_EQ(watchA.gone, std::vector<const TCommonObj *>{aWas});
    EXPECT_TRUE(watchB.gone.empty());
    EXPECT_TRUE(dropped.gone.empty());
}

TEST_F(WatcherTest, AProxyFollowsOnlyTheNodeItStandsFor)
{
    auto a = leaf();
    auto b = leaf();
    TProxy proxy(info(), a.get());
    proxy.SetSelf(b.get());
    a.reset(); // no longer its node
    EXPECT_EQ(proxy.Self(), b.get());
    b.reset();
    EXPECT_EQ(proxy.Self(), nullptr);

    // A proxy that goes first leaves nothing behind in its node.
    auto c = leaf();
    { TProxy early(info(), c.get()); }
    c.reset();
}

} // namespace
} // namespace mirtas::test
