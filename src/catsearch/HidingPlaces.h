#pragma once
// The 54 hiding places of the picture: for each, its number (object "q" and the
// number inside `qwer`), the name its find handler is wired under, and the name
// of its found flag. One find routine serves them all.
#include <array>
#include <string>

namespace hc {

struct HidingPlace {
    int place;            // 1..54: the object q<place> of qwer
    const char* handler;  // the tap listener's name on that place's qq
    const char* flag;     // its found flag: element place - 1 of the flags array
};

inline constexpr int HidingPlaceCount = 54;

inline constexpr std::array<HidingPlace, HidingPlaceCount> HidingPlaces{{
    {1, "fl_TapHandler1", "yu"},
    {2, "fl_TapHandler12", "yu1"},
    {3, "fl_TapHandler331", "yu2"},
    {4, "fl_TapHandler3341", "yu3"},
    {5, "fl_TapHandler3315", "yu4"},
    {6, "fl_TapHandler3316", "yu5"},
    {7, "fl_TapHandler3317", "yu6"},
    {8, "fl_TapHandler3381", "yu7"},
    {9, "fl_TapHandler3391", "yu8"},
    {10, "fl_TapHandler33101", "yu9"},
    {11, "fl_TapHandler331011", "yu10"},
    {12, "fl_TapHandler3310112", "yu11"},
    {13, "fl_TapHandler3310113", "yu12"},
    {14, "fl_TapHandler3310114", "yu13"},
    {15, "fl_TapHandler3310115", "yu14"},
    {16, "fl_TapHandler3310116", "yu15"},
    {17, "fl_TapHandler3310117", "yu16"},
    {18, "fl_TapHandler3310118", "yu17"},
    {19, "fl_TapHandler3310119", "yu18"},
    {20, "fl_TapHandler33101120", "yu19"},
    {21, "fl_TapHandler331011201", "yu20"},
    {22, "fl_TapHandler331011202", "yu21"},
    {23, "fl_TapHandler331011203", "yu22"},
    {24, "fl_TapHandler331011204", "yu23"},
    {25, "fl_TapHandler331011205", "yu24"},
    {26, "fl_TapHandler331011206", "yu25"},
    {27, "fl_TapHandler331011207", "yu26"},
    {28, "fl_TapHandler331011208", "yu27"},
    {29, "fl_TapHandler331011209", "yu28"},
    {30, "fl_TapHandler3310112030", "yu29"},
    {31, "fl_TapHandler3310112031", "yu30"},
    {32, "fl_TapHandler33101120312", "yu31"},
    {33, "fl_TapHandler33101120313", "yu32"},
    {34, "fl_TapHandler33101120314", "yu33"},
    {35, "fl_TapHandler33101120315", "yu34"},
    {36, "fl_TapHandler33101120316", "yu35"},
    {37, "fl_TapHandler33101120317", "yu36"},
    {38, "fl_TapHandler33101120318", "yu37"},
    {39, "fl_TapHandler33101120319", "yu38"},
    {40, "fl_TapHandler331011203140", "yu39"},
    {41, "fl_TapHandler331011203141", "yu40"},
    {42, "fl_TapHandler3310112031412", "yu41"},
    {43, "fl_TapHandler3310112031413", "yu42"},
    {44, "fl_TapHandler33101120314134", "yu43"},
    {45, "fl_TapHandler33101120314135", "yu44"},
    {46, "fl_TapHandler33101120314136", "yu45"},
    {47, "fl_TapHandler33101120314137", "yu46"},
    {48, "fl_TapHandler33101120314138", "yu47"},
    {49, "fl_TapHandler33101120314139", "yu48"},
    {50, "fl_TapHandler331011203141350", "yu49"},
    {51, "fl_TapHandler331011203141351", "yu50"},
    {52, "fl_TapHandler331011203141352", "yu51"},
    {53, "fl_TapHandler331011203141353", "yu52"},
    {54, "fl_TapHandler331011203141354", "yu53"},
}};

inline std::string placeObjectName(int place) {
    return "q" + std::to_string(place);
}

}  // namespace hc
