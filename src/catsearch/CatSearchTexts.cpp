#include "catsearch/CatSearchTexts.h"

#include <limits>

namespace hc {

int catSearchScore(int clicks, int ticks) {
    // Worked in 64 bits so no count can overflow on the way; the score itself
    // is kept in 32 bits like every counter of the game.
    long long score = (static_cast<long long>(clicks) + ticks - 10000) * -2;
    if (score > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (score < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(score);
}

std::string catSearchResultText(int language, const std::string& time, const std::string& clicks, int score) {
    const std::string points = std::to_string(score);
    if (language == LanguageEnglish) return "Result:+\n+Time " + time + "\n+Clicks " + clicks + "\n+Points " + points;
    return "Результат:+\n+Время " + time + "\n+Кликов " + clicks + "\n+Очков " + points;
}

}  // namespace hc
