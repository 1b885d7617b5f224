// Names a family writes, one in each script the program draws, in form C.
#pragma once

struct ScriptName {
    const char* script;
    const char* text;
};

inline constexpr ScriptName kScriptNames[] = {
    {"Polish", "\u0141ucja \u017B\u00F3\u0142kiewska"},
    {"Czech", "\u0160\u00E1rka Dvo\u0159\u00E1kov\u00E1"},
    {"Turkish", "\u00C7a\u011Fr\u0131 \u00D6zt\u00FCrk"},
    {"Vietnamese", "Nguy\u1EC5n V\u0103n An"},
    {"Russian", "\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"},
    {"Greek", "\u0391\u03BB\u03AD\u03BE\u03B1\u03BD\u03B4\u03C1\u03BF\u03C2"},
    {"Arabic", "\u0645\u062D\u0645\u062F"},
    {"Hebrew", "\u05E9\u05E8\u05D4 \u05DB\u05D4\u05DF"},
    {"Hindi", "\u0905\u0928\u0928\u094D\u092F\u093E"},
    {"Thai", "\u0E2A\u0E21\u0E0A\u0E32\u0E22"},
    {"Chinese", "\u738B\u5C0F\u660E"},
    {"Japanese", "\u4F50\u85E4 \u82B1\u5B50"},
    {"Korean", "\uAE40\uBBFC\uC900"},
    {"Emoji", "Mia \U0001F600 \U0001F476"},
    {"Mixed", "\u0645\u062D\u0645\u062F Ali \u738B"},
};
