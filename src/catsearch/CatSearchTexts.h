#pragma once
// The cat search's words: the texts the English start writes over the scene's
// Russian ones, and the score with the result panel's text in both languages.
#include <array>
#include <string>

namespace hc {

struct EnglishText {
    const char* path;  // under the screen root
    const char* text;
};

inline constexpr std::array<EnglishText, 16> CatSearchEnglishTexts{{
    {"vi/qs", "Super!"},
    {"pa/pau", "Pause"},
    {"pl/pau", "Start"},
    {"kl", "Clicks"},
    {"tna", "Found"},
    {"tvr", "Time"},
    {"pob/ud", "That's good luck! You've found all the cats!"},
    {"pob/zao/zao", "Menu"},
    {"paus/ov", "Relax and come back! Cats are waiting for you!"},
    {"paus/si/si", "community games"},
    {"mep/so/ssi", "Community"},
    {"mep/lupa/lupa11", "Loupe"},
    {"mep/marker/pokaz", "Show cat"},
    // Our own labels, so an English game shows no Russian word.
    {"mep/nazz/label", "Exit"},
    {"mep/al1", "No hints left"},
    {"mep/al2", "Not enough hints for «Show cat»"},
}};

// Language of a game: the scene's own Russian texts, or English.
inline constexpr int LanguageRussian = 1;
inline constexpr int LanguageEnglish = 3;

// Two points off 20000 for every click and every tick; no lower bound.
int catSearchScore(int clicks, int ticks);

// Four lines: the heading, the time, the clicks and the score, each piece as
// the panel has always shown it (the "+" marks included).
std::string catSearchResultText(int language, const std::string& time, const std::string& clicks, int score);

}  // namespace hc
