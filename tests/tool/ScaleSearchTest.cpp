// The search of detectar-balanca and what its readings say, against simulated
// scales on pseudo-terminals: the models that share a frame are shown side by
// side with the weight each reads, a known weight picks the one that reads it,
// a model the scale panel lacks is never suggested, the time limit holds
// whatever the time-out, and a line lost part-way keeps what was read.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "scale/BalancaModelo.h"
#include "scale/simulator/ScaleSimulator.h"
#include "support/TempDir.h"
#include "tool/DetectionVerdict.h"
#include "tool/ScaleSearch.h"

using namespace pdvconf;
using namespace pdvconf::tool;

namespace {

using TModelWeight = std::pair<TBalancaModelo, double>;

// Short enough to keep each search quick; the simulator answers at once.
constexpr std::int32_t KQuickTimeout = 80;
constexpr std::chrono::seconds KNoLimit(600);

struct TVerdictCase {
  const char* Name;
  TBalancaModelo Scale;
  double Weight;
  std::optional<TBalancaModelo> Only;  // the search narrowed to one model
  std::optional<double> Known;
  std::vector<TModelWeight> Readers;  // what the one line's group holds
  TVerdictOutcome Outcome;
  std::optional<TBalancaModelo> Suggested;
  std::vector<TBalancaModelo> Equivalents;
  std::vector<TModelWeight> PanelReadings;  // of the off-panel model's reply
};

std::vector<TModelWeight> GroupReaders(const TReadingGroup& group) {
  std::vector<TModelWeight> readers;
  for (const TGroupReading& r : group.Readings) readers.emplace_back(r.Modelo, r.Peso);
  return readers;
}

}  // namespace

TEST(ScaleSearchVerdict, SharedFramesAreShownSideBySideAndOnlyAPanelModelReadingTheWeightIsSuggested) {
  const std::vector<TModelWeight> sharedFrame = {{balFilizola, 2.5}, {balToledo, 2.5}, {balDigitron, 25}};
  const std::vector<TModelWeight> digitronFrame = {{balToledo, 0.225}, {balDigitron, 2.25}};
  const std::vector<TVerdictCase> cases = {
      // Filizola, Toledo and Digitron read one another's frames, each with its own divisor.
      {"Filizola", balFilizola, 2.5, {}, {}, sharedFrame, voAmbiguous, {}, {}, {}},
      {"Toledo", balToledo, 2.5, {}, {}, sharedFrame, voAmbiguous, {}, {}, {}},
      {"Toledo, known weight",
       balToledo,
       2.5,
       {},
       2.5,
       sharedFrame,
       voSuggested,
       balFilizola,
       {balToledo},
       {}},
      {"Toledo, wrong known weight", balToledo, 2.5, {}, 3, sharedFrame, voNoMatch, {}, {}, {}},
      {"Digitron", balDigitron, 2.25, {}, {}, digitronFrame, voAmbiguous, {}, {}, {}},
      {"Digitron, known weight",
       balDigitron,
       2.25,
       {},
       2.25,
       digitronFrame,
       voOffPanel,
       {},
       {},
       {{balToledo, 0.225}}},
      // Toledo not tried: its conversion of the same reply says what it would read.
      {"Digitron alone",
       balDigitron,
       2.25,
       balDigitron,
       {},
       {{balDigitron, 2.25}},
       voOffPanel,
       {},
       {},
       {{balToledo, 0.225}}},
      // Five lines of Toledo 2180 make a long Toledo frame whose status byte (a CR) says tens of grams.
      {"Toledo2180",
       balToledo2180,
       2.5,
       {},
       {},
       {{balToledo, 0.25}, {balToledo2180, 2.5}},
       voAmbiguous,
       {},
       {},
       {}},
      {"Toledo2180, known weight",
       balToledo2180,
       2.5,
       {},
       2.5,
       {{balToledo, 0.25}, {balToledo2180, 2.5}},
       voSuggested,
       balToledo2180,
       {},
       {}},
      {"Urano", balUrano, 2.5, {}, {}, {{balUrano, 2.5}}, voSuggested, balUrano, {}, {}},
      {"LucasTec", balLucasTec, 2.5, {}, {}, {{balLucasTec, 2.5}}, voSuggested, balLucasTec, {}, {}},
      {"Magna", balMagna, 2.5, {}, {}, {{balMagna, 2.5}}, voSuggested, balMagna, {}, {}},
  };
  // Each search mostly waits on its line (the pause after each request, the
  // time-outs of the models that do not answer): they run side by side.
  std::vector<std::unique_ptr<TScaleSimulator>> scales;
  std::vector<std::future<TSearchResult>> searches;
  for (const TVerdictCase& c : cases) {
    scales.push_back(
        std::make_unique<TScaleSimulator>(TScaleSimulator::ForProtocol(c.Scale, c.Weight, ssStable)));
    const std::string port = scales.back()->SerialPort();
    const auto tries = SearchTries(c.Only, 9600, "8N1");
    searches.push_back(std::async(
        std::launch::async, [port, tries] { return RunScaleSearch(port, tries, KQuickTimeout, KNoLimit); }));
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TVerdictCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    const TSearchResult search = searches[i].get();
    ASSERT_TRUE(search.Untried.empty());
    const TDetectionVerdict verdict = JudgeReadings(search.Readings, c.Known);
    ASSERT_EQ(verdict.Groups.size(), 1u);
    EXPECT_EQ(GroupReaders(verdict.Groups[0]), c.Readers);
    EXPECT_EQ(verdict.Groups[0].Indistinguishable(), c.Readers.size() > 1);
    EXPECT_EQ(verdict.Outcome, c.Outcome);
    ASSERT_EQ(verdict.Suggestion.has_value(), c.Suggested.has_value());
    if (c.Suggested) {
      EXPECT_EQ(verdict.Suggestion->Modelo, *c.Suggested);
      EXPECT_EQ(verdict.Suggestion->Equivalents, c.Equivalents);
      EXPECT_EQ(verdict.Suggestion->Line, (TSearchLine{9600, 8, pNone}));
      EXPECT_TRUE(PanelOffers(verdict.Suggestion->Modelo));
    }
    ASSERT_EQ(verdict.OffPanel.has_value(), c.Outcome == voOffPanel);
    if (verdict.OffPanel) {
      EXPECT_EQ(verdict.OffPanel->Modelo, balDigitron);
      std::vector<TModelWeight> panel;
      for (const TPanelReading& p : verdict.OffPanel->PanelReadings) panel.emplace_back(p.Modelo, p.Peso);
      EXPECT_EQ(panel, c.PanelReadings);
    }
    for (const TGroupReading& r : verdict.Groups[0].Readings) {
      const std::optional<bool> matches =
          c.Known ? std::optional(SameWeight(r.Peso, *c.Known)) : std::nullopt;
      EXPECT_EQ(r.MatchesKnown, matches) << ModelShortName(r.Modelo);
    }
  }
}

TEST(ScaleSearchVerdict, AKnownWeightMatchesWithinOneDisplayedGram) {
  const std::vector<std::tuple<double, double, bool>> cases = {{2.25, 2.25, true},
                                                               {2.251, 2.25, true},
                                                               {2.2495, 2.25, true},
                                                               {2.252, 2.25, false},
                                                               {0.225, 2.25, false}};
  for (const auto& [peso, conhecido, same] : cases) EXPECT_EQ(SameWeight(peso, conhecido), same) << peso;
}

TEST(ScaleSearch, NoTryStartsThatCouldEndPastTheLimitWhateverTheTimeOut) {
  struct TCase {
    std::int32_t Timeout;
    std::chrono::milliseconds Limit;
    std::size_t Tried;
  };
  // A Toledo try waits 200 ms after its request and then up to the time-out.
  const TCase cases[] = {{1000, std::chrono::milliseconds(2000), 1},
                         {5000, std::chrono::milliseconds(2000), 0}};
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1, ssSilent));
  const auto tries = SearchTries(balToledo, {}, {});
  ASSERT_EQ(tries.size(), 6u);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Timeout);
    const auto start = std::chrono::steady_clock::now();
    const TSearchResult search = RunScaleSearch(scale.SerialPort(), tries, c.Timeout, c.Limit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, c.Limit);
    EXPECT_EQ(search.Tried(), c.Tried);
    ASSERT_EQ(search.Untried.size(), tries.size() - c.Tried);
    EXPECT_EQ(search.Untried.front().Line, tries[c.Tried].Line);
    EXPECT_FALSE(search.LineLost);
  }
}

TEST(ScaleSearch, ALineLostPartWayKeepsWhatWasReadAndSaysSo) {
  // The search runs on a link to the line, as on a by-id name: when the line
  // goes, so does the name, as when a USB adapter is pulled.
  test::TTempDir dir;
  auto scale = std::make_unique<TScaleSimulator>(TScaleSimulator::ForProtocol(balToledo, 2.5, ssStable));
  const std::filesystem::path link = dir / "balanca";
  std::filesystem::create_symlink(scale->SerialPort(), link);
  const auto tries = SearchTries({}, 9600, "8N1");
  const TSearchResult search = RunScaleSearch(link.string(), tries, KQuickTimeout, KNoLimit,
                                              [&](const TSearchTry&, std::size_t numero, std::size_t) {
                                                if (numero == 3) {
                                                  scale.reset();
                                                  std::filesystem::remove(link);
                                                }
                                              });
  EXPECT_TRUE(search.LineLost);
  EXPECT_FALSE(search.LineLostMessage.empty());
  ASSERT_EQ(search.Tried(), 2u);
  EXPECT_EQ(search.Untried.size(), tries.size() - 2);
  const TDetectionVerdict verdict = JudgeReadings(search.Readings, std::nullopt);
  ASSERT_EQ(verdict.Groups.size(), 1u);
  EXPECT_EQ(GroupReaders(verdict.Groups[0]),
            (std::vector<TModelWeight>{{balFilizola, 2.5}, {balToledo, 2.5}}));
}
