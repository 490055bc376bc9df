/*
 * Pins down how a stage is made from text, from a bool and by default, and what it then reports
 * through getStage() and its bool conversion. The tests build their values in place and need no
 * manager. The last one fixes the type's size and numbering at compile time.
 */
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "qv/feature_manager.h"

namespace qv {
namespace {

using Stage = QVFeatureEnableStage;

TEST(EnableStageTest, TextIsComparedWholeAndCaseSensitively) {
  // The near misses differ from an accepted text by case, a space or a digit, so trimming, folding
  // case or parsing numbers would fail here.
  const std::pair<const char*, Stage::LifeCycleStage> cases[] = {
      {"1", Stage::Release},
      {"release", Stage::Release},
      {"internal", Stage::Internal},
      {"publicbeta", Stage::PublicBeta},
      {"Release", Stage::Disabled},
      {"RELEASE", Stage::Disabled},
      {"Internal", Stage::Disabled},
      {"publicBeta", Stage::Disabled},
      {"public beta", Stage::Disabled},
      {" release", Stage::Disabled},
      {"release ", Stage::Disabled},
      {"1 ", Stage::Disabled},
      {"true", Stage::Disabled},
      {"yes", Stage::Disabled},
      {"2", Stage::Disabled},
      {"01", Stage::Disabled},
      {"0", Stage::Disabled},
      {"", Stage::Disabled},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Stage(std::string(text)).getStage(), expected)
        << '"' << text << '"';
  }
  // An embedded NUL is part of the text.
  EXPECT_EQ(Stage(std::string("1\0", 2)).getStage(), Stage::Disabled);
}

TEST(EnableStageTest, BoolAndDefaultConstruction) {
  EXPECT_EQ(Stage(true).getStage(), Stage::Release);
  EXPECT_EQ(Stage(false).getStage(), Stage::Disabled);
  const Stage byDefault;
  EXPECT_EQ(byDefault.getStage(), Stage::Disabled);
  EXPECT_FALSE(byDefault);
}

TEST(EnableStageTest, TruthHoldsExactlyForInternalToRelease) {
  // The std::string is needed: between the bool and std::string constructors, a bare literal is a
  // pointer and converts to bool, so even "0" would become Release.
  EXPECT_FALSE(Stage(std::string("0")));
  EXPECT_TRUE(Stage(std::string("internal")));
  EXPECT_TRUE(Stage(std::string("publicbeta")));
  EXPECT_TRUE(Stage(std::string("release")));
}

TEST(EnableStageTest, AssignmentCopiesTheStage) {
  Stage target;
  Stage source(std::string("internal"));
  target = std::move(source);
  EXPECT_EQ(target.getStage(), Stage::Internal);
  // NOLINTNEXTLINE(bugprone-use-after-move): a move copies the stage
  EXPECT_EQ(source.getStage(), Stage::Internal);
  Stage copy;
  copy = Stage(true);
  EXPECT_EQ(copy.getStage(), Stage::Release);
}

TEST(EnableStageTest, IsTheSizeOfOneInt) {
  static_assert(sizeof(Stage) == sizeof(int));
  static_assert(
      std::is_same_v<std::underlying_type_t<Stage::LifeCycleStage>, int>);
  // qv::Feature packs the stage into two bits and reads it back with & 3U, so the values must stay
  // within 0 to 3.
  static_assert(Stage::Disabled == 0 && Stage::Internal == 1 &&
                Stage::PublicBeta == 2 && Stage::Release == 3);
}

}  // namespace
}  // namespace qv
