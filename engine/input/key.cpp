/*
 * Converts between keys and their readable names through one table indexed by the key's numeric
 * value. KeyName reads the table directly, while KeyFromName searches it without regard to letter
 * case and also accepts an alias. Input that neither knows gives a neutral result, an empty name
 * or Key::None.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The position is the key's numeric value, so the order must match the Key enum: "a" is 1, "0" is
// 27 and "space" is 37. Inserting a name in the middle shifts the later ones.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",           "a",           "b",         "c",
    "d",          "e",           "f",         "g",
    "h",          "i",           "j",         "k",
    "l",          "m",           "n",         "o",
    "p",          "q",           "r",         "s",
    "t",          "u",           "v",         "w",
    "x",          "y",           "z",         "0",
    "1",          "2",           "3",         "4",
    "5",          "6",           "7",         "8",
    "9",          "space",       "enter",     "escape",
    "tab",        "backspace",   "delete",    "insert",
    "home",       "end",         "page up",   "page down",
    "up",         "down",        "left",      "right",
    "left shift", "right shift", "left ctrl", "right ctrl",
    "left alt",   "right alt",   "f1",        "f2",
    "f3",         "f4",          "f5",        "f6",
    "f7",         "f8",          "f9",        "f10",
    "f11",        "f12",         "-",         "=",
    ",",          ".",           "/",         "\\",
    ";",          "'",           "[",         "]",
    "`",          "keypad 0",    "keypad 1",  "keypad 2",
    "keypad 3",   "keypad 4",    "keypad 5",  "keypad 6",
    "keypad 7",   "keypad 8",    "keypad 9",  "keypad enter",
    "keypad +",   "keypad -",    "keypad *",  "keypad /",
    "keypad .",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) return "";
    return kNames[index];
}

Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    // The table has no "return" entry, so the search below would miss it.
    if (EqualsIgnoreCase(name, "return")) return Key::Enter;
    // Starts at 1 because entry 0 is the empty name.
    for (int i = 1; i < kKeyCount; ++i) {
        if (EqualsIgnoreCase(name, kNames[i])) return static_cast<Key>(i);
    }
    return Key::None;
}

}  // namespace engine
