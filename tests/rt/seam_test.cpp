// The seam mechanism: scopes install hooks and give back exactly what they replaced.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "rt/seam.h"

namespace {

using Hook = std::function<int()>;

int Answer(const rt::Seam<Hook>& seam) {
  if (auto h = seam.Get()) return h();
  return 0;  // the real behaviour
}

TEST(Seam, NestedScopesGiveBackWhatTheyReplaced) {
  rt::Seam<Hook> seam;
  EXPECT_FALSE(seam.Installed());
  {
    auto outer = seam.Install([] { return 1; });
    EXPECT_TRUE(seam.Installed());
    EXPECT_FALSE(outer.Previous());
    {
      auto inner = seam.Install([] { return 2; });
      EXPECT_EQ(Answer(seam), 2);
      ASSERT_TRUE(inner.Previous());
      EXPECT_EQ(inner.Previous()(), 1) << "a fake can hand calls on";
      {
        // An empty hook in a scope is the real behaviour for that scope only.
        auto real = seam.Install(Hook());
        EXPECT_FALSE(seam.Installed());
        EXPECT_EQ(Answer(seam), 0);
      }
      EXPECT_EQ(Answer(seam), 2);
    }
    EXPECT_EQ(Answer(seam), 1);
  }
  EXPECT_FALSE(seam.Installed());
  EXPECT_EQ(Answer(seam), 0);
}

TEST(Seam, AnOptionalIsAHookToo) {
  rt::Seam<std::optional<int>> seam;
  EXPECT_FALSE(seam.Get());
  {
    rt::Seam<std::optional<int>>::Scope seven(seam, 7);
    EXPECT_EQ(seam.Get(), 7);
  }
  EXPECT_FALSE(seam.Get());
}

}  // namespace
