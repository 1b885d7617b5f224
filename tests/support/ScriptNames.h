// Names a family writes, one in each script the program draws, in form C,
// and a narrative that mixes three of them with an emoji.
#pragma once

struct ScriptName {
    const char* script;
    const char* text;
};

inline constexpr ScriptName kFamilyNames[] = {
    {"Polish", "\u0141ucja \u017b\u00f3\u0142kiewska"},
    {"Czech", "P\u0159emysl Dvo\u0159\u00e1k"},
    {"Turkish", "A\u011fan I\u015f\u0131l G\u00fcm\u00fc\u015f"},
    {"Vietnamese", "Nguy\u1ec5n V\u0103n An"},
    {"Russian", "\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"},
    {"Greek", "\u0391\u03bb\u03ad\u03be\u03b1\u03bd\u03b4\u03c1\u03bf\u03c2"},
    {"Arabic", "\u0645\u062d\u0645\u062f"},
    {"Hebrew", "\u05d3\u05d5\u05d3 \u05db\u05d4\u05df"},
    {"Hindi", "\u0905\u0928\u0928\u094d\u092f\u093e"},
    {"Thai", "\u0e2a\u0e21\u0e0a\u0e32\u0e22"},
    {"Chinese", "\u738b\u5c0f\u660e"},
    {"Japanese", "\u4f50\u85e4 \u82b1\u5b50"},
    {"Korean", "\uae40\ubbfc\uc900"},
};

// Typed with the Enter key between its lines; kept with CR LF.
inline constexpr char kMixedNarrativeTyped[] = "\u0141ucja \u0438 \u738b\u5c0f\u660e\rat the lake \U0001F30A";
inline constexpr char kMixedNarrative[] = "\u0141ucja \u0438 \u738b\u5c0f\u660e\r\nat the lake \U0001F30A";
