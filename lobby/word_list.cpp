// The word filter's list: offensive English words and short phrases, each in
// the case forms it is listed in. A two-word phrase is listed written as one
// word too. The filter lower-cases both sides, so the forms only make the
// list read as it would to a person keeping it; the lobby's tests check its
// shape.
#include "lobby/word_filter.h"

#include <array>

namespace lobby {
namespace {

constexpr std::array<std::string_view, 128> kWords{
    "fuck", "FUCK", "Fuck",
    "shit", "SHIT", "Shit",
    "bitch", "BITCH", "Bitch",
    "cunt", "CUNT", "Cunt",
    "pussy", "PUSSY", "Pussy",
    "bastard", "BASTARD", "Bastard",
    "asshole", "ASSHOLE", "Asshole",
    "arsehole", "ARSEHOLE", "Arsehole",
    "wank", "WANK", "Wank",
    "twat", "TWAT", "Twat",
    "whore", "WHORE", "Whore",
    "slut", "SLUT", "Slut",
    "nigger", "NIGGER", "Nigger",
    "nigga", "NIGGA", "Nigga",
    "faggot", "FAGGOT", "Faggot",
    "retard", "RETARD", "Retard",
    "motherfucker", "MOTHERFUCKER", "Motherfucker",
    "dildo", "DILDO", "Dildo",
    "penis", "PENIS", "Penis",
    "vagina", "VAGINA", "Vagina",
    "porn", "PORN", "Porn",
    "jizz", "JIZZ", "Jizz",
    "horny", "HORNY", "Horny",
    "skank", "SKANK", "Skank",
    "cocksucker", "COCKSUCKER", "Cocksucker",
    "dickhead", "DICKHEAD", "Dickhead",
    "douche", "Douche",
    "tits", "Tits",
    "boobs", "Boobs",
    "piss", "Piss",
    "bollocks", "Bollocks",
    "kike", "Kike",
    "tranny", "Tranny",
    "rapist", "Rapist",
    "hitler", "Hitler",
    "cumshot", "Cumshot",
    "milf", "Milf",
    "blow job", "BLOW JOB", "Blow job", "Blow Job",
    "blowjob", "BLOWJOB", "Blowjob",
    "hand job", "HAND JOB", "Hand job", "Hand Job",
    "handjob", "HANDJOB", "Handjob",
    "jerk off", "JERK OFF", "Jerk off", "Jerk Off",
    "jerkoff", "JERKOFF", "Jerkoff",
    "butt plug", "BUTT PLUG", "Butt plug", "Butt Plug",
    "buttplug", "BUTTPLUG", "Buttplug",
};

}  // namespace

std::span<const std::string_view> filterWords() { return kWords; }

}  // namespace lobby
