// The viewer's words in each language: the catalogues built into the programs, the choice of
// language from --lang and the environment, and the status line, the chapter list, the captions
// and the descriptions as each language makes them.
#include "command_line/viewer_language.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "alerts/klaxon.hpp"
#include "alerts/morse.hpp"
#include "alerts/sound_captions.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/display_memory.hpp"
#include "console/text_columns.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tour/guided_path.hpp"
#include "tour/pause_descriptions.hpp"
#include "tour/tour_waits.hpp"
#include "viewer/chapter_list.hpp"
#include "viewer/status_line.hpp"
#include "viewer/viewer_status.hpp"

namespace orva {
namespace {

// Checks the viewer's translated text from the bytes of a catalogue up to the finished rows and
// captions. Most tests look a catalogue up by language code, hand it to the code that builds a
// line, page or caption, and measure the result in columns or compare it with known texts. English
// is the reference: a translation has to differ from it, and a missing one falls back to it. These
// codes drive the loops and must match the embedded catalogues exactly; English has none, so a
// test that wants it adds it.
const std::vector<std::string> kLanguages = {"de", "fr", "es", "it", "ja"};

// Asks with a list of one entry, so a language without a catalogue of its own, "en" among them,
// gets English words.
MessageCatalogue catalogue(const std::string& language) {
    return catalogue_for({language});
}

// An environment of the given variables, the rest unset.
EnvironmentReader environment(std::map<std::string, std::string> variables) {
    // The map is captured by value because the reader outlives this call. An unset variable reads
    // as an empty string, so the code under test cannot tell it from one set to nothing.
    return [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

TEST(Catalogues, EveryLanguageOfTheBuildIsThereAndTranslatesTheViewersWords) {
    std::set<std::string> built;
    for (const EmbeddedCatalogue& embedded : embedded_catalogues())
        built.emplace(embedded.language);
    // Comparing sets fails both ways: when a catalogue is missing from the build and when one is
    // added without its code joining kLanguages.
    EXPECT_EQ(built, std::set<std::string>(kLanguages.begin(), kLanguages.end()));
    for (const std::string& language : kLanguages) {
        const MessageCatalogue words = catalogue(language);
        EXPECT_EQ(words.language(), language);
        // A lookup that finds nothing returns its own key, so a text equal to the key means that
        // the entry is missing or was left in English.
        EXPECT_NE(words.tr("F2 chapters"), "F2 chapters") << language;
        EXPECT_NE(words.tr(kChapters[0].title), kChapters[0].title) << language;
    }
}

TEST(Catalogues, ATextTheCatalogueLacksStaysEnglish) {
    const MessageCatalogue german = catalogue("de");
    EXPECT_EQ(german.tr("no such text in any catalogue"), "no such text in any catalogue");
    // The first argument is a context that helps select the entry. When nothing matches, the
    // English words come back without it.
    EXPECT_EQ(german.tr_in("no_such_pause", "Words."), "Words.");
    EXPECT_EQ(english_catalogue().format("pause %s of %s", {"3", "72"}), "pause 3 of 72");
}

TEST(Catalogues, MalformedBytesAreRefusedWithTheLanguageNamed) {
    // The three inputs differ in how far a reader can get: too few bytes for a header, enough
    // bytes with the wrong start, and a right start that leads outside the data.
    const std::vector<std::uint8_t> short_file = {0xDE, 0x12, 0x04};
    std::vector<std::uint8_t> bad_magic(28, 0);
    // A header that points its tables past the end.
    std::vector<std::uint8_t> outside = {0xDE, 0x12, 0x04, 0x95, 0, 0, 0,    0,    1, 0,
                                         0,    0,    0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // Filled up to the same 28 bytes as the case before, so that its length is not what sets it
    // apart.
    outside.resize(28, 0);
    for (const auto& bytes : {short_file, bad_magic, outside}) {
        try {
            // The constructor does the checking, so building this temporary is the whole test. If
            // it does not throw, the next line records the failure and the loop goes on to the
            // next input.
            MessageCatalogue("xx", bytes);
            ADD_FAILURE() << "taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"xx\""), std::string::npos) << error.what();
        }
    }
}

TEST(Catalogues, FilledInTakesValuesInOrderOrByNumber) {
    struct Case {
        std::string_view pattern;
        std::string expected;
    };
    // Two values meet each pattern. A third %s has no value left and becomes empty, which leaves
    // "a b " with its trailing blank. %d and a lone % are not placeholders and stay as written,
    // while %% gives a single percent sign.
    for (const Case& test : std::initializer_list<Case>{
             {"%s of %s", "a of b"},
             {"%2$s, %1$s", "b, a"},
             {"100%% %s", "100% a"},
             {"%s %s %s", "a b "},
             {"%d %", "%d %"},
         })
        EXPECT_EQ(filled_in(test.pattern, {"a", "b"}), test.expected) << test.pattern;
}

TEST(LanguageChoice, FollowsGettextsOrderWithTheOptionFirst) {
    struct Case {
        const char* name;
        std::optional<std::string> option;
        std::map<std::string, std::string> variables;
        std::string chosen;
    };
    // The expected code is that of the catalogue finally used. With LANGUAGE "pt_BR:ja:fr", pt_BR
    // has no catalogue, ja has one, and fr is not reached. With "en:de" the search stops at
    // English although no English catalogue is embedded; going on to de would give German to
    // someone who put English first.
    const std::vector<Case> cases = {
        {"nothing set", std::nullopt, {}, "en"},
        {"LANG alone", std::nullopt, {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"a territory without a catalogue of its own",
         std::nullopt,
         {{"LANG", "fr_CA.UTF-8"}},
         "fr"},
        {"LC_MESSAGES over LANG",
         std::nullopt,
         {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT"}},
         "it"},
        {"LC_ALL over both",
         std::nullopt,
         {{"LANG", "de_DE"}, {"LC_MESSAGES", "it_IT"}, {"LC_ALL", "es_ES.UTF-8"}},
         "es"},
        {"LANGUAGE's list, first with a catalogue",
         std::nullopt,
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:ja:fr"}},
         "ja"},
        {"LANGUAGE ignored in the C locale",
         std::nullopt,
         {{"LANG", "C"}, {"LANGUAGE", "de"}},
         "en"},
        {"LANGUAGE ignored in C.UTF-8",
         std::nullopt,
         {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}},
         "en"},
        {"English asked for before a catalogue",
         std::nullopt,
         {{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "en:de"}},
         "en"},
        {"an unknown language", std::nullopt, {{"LANG", "tlh_XX.UTF-8"}}, "en"},
        {"--lang over everything", "ja", {{"LC_ALL", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "ja"},
        {"--lang en over the environment", "en", {{"LANG", "de_DE.UTF-8"}}, "en"},
        {"--lang unknown is English, not the environment's", "xx", {{"LANG", "de_DE.UTF-8"}}, "en"},
        {"--lang empty", "", {{"LANG", "de_DE.UTF-8"}}, "en"},
    };
    // Two steps are checked as one: the option and the environment become a list of languages in
    // order of preference, and the list becomes a catalogue.
    for (const Case& test : cases)
        EXPECT_EQ(
            catalogue_for(languages_asked_for(test.option, environment(test.variables))).language(),
            test.chosen)
            << test.name;
}

TEST(LanguageChoice, TheOptionIsReadBeforeTheParse) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::string> lang;
    };
    // The first word is the program's name. A --lang at the very end has no value and counts as
    // not given, and after a bare -- the words are no longer options.
    const std::vector<Case> cases = {
        {{"orvademo"}, std::nullopt},
        {{"orvademo", "--lang", "de", "--help"}, "de"},
        {{"orvademo", "--help", "--lang=ja"}, "ja"},
        {{"orvademo", "--lang"}, std::nullopt},
        {{"orvademo", "--", "--lang", "de"}, std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(lang_option_in(static_cast<int>(test.arguments.size()), test.arguments.data()),
                  test.lang)
            << test.arguments.size();
}

// The statuses a pause can show: waiting or busy, at a stand, muted, with no sound device, with
// waits behind it, the chapter list open, auto mode paused or resuming.
std::vector<ViewerStatus> statuses_at(const KeyWait& wait) {
    std::vector<ViewerStatus> statuses;
    // Variant 0 is the plain waiting pause and 1 the busy one. The later ones each add a state,
    // and some combine: 6 is auto mode paused with nothing before the pause, 7 is auto mode paused
    // at a stand with the countdown running.
    for (int variant = 0; variant < 8; ++variant) {
        ViewerStatus status = status_at_wait(wait);
        status.waiting = variant != 1;
        status.kiosk = variant == 2 || variant == 7;
        status.muted = variant == 3;
        status.sound_device = variant != 4;
        status.waits_before = variant >= 2 ? 5 : 0;
        status.chapter_list_open = variant == 5;
        status.auto_paused = variant >= 6;
        status.nothing_before = variant == 6;
        // 29.5 seconds in microseconds. The line is expected to say 30, so cutting the fraction
        // off to 29 would fail the test.
        if (variant == 7) status.resumes_in = 29'500'000;
        statuses.push_back(status);
    }
    return statuses;
}

// Every field of a status as the catalogue says it, whole: the right side may hold only these.
std::set<std::string> key_texts(const MessageCatalogue& words, const ViewerStatus& status) {
    std::set<std::string> texts;
    for (const char* text :
         {"1..9 or arrows and ENTER choose", "ESC closes", "any key pauses", "BKSP back",
          "F2 chapters", "no sound device", "F9 sound (off)", "F9 sound"})
        texts.emplace(words.tr(text));
    // Each key gives four texts: its own action and "pauses", both said of any key and of the key
    // by name. The set is wider than what one status shows, so finding a field in it proves the
    // field whole and translated, not that it suits the state.
    for (const WaitKey& entry : status.keys)
        for (const std::string_view does : {entry.does, std::string_view("pauses")}) {
            texts.emplace(words.format("any key %s", {words.tr(does)}));
            texts.emplace(std::string(entry.key) + " " + std::string(words.tr(does)));
        }
    return texts;
}

TEST(StatusLine, FitsEightyColumnsAtEveryPauseInEveryLanguageDroppingFieldsWhole) {
    // The separator between fields, with a blank on either side. It is converted from the PC's
    // glyph to UTF-8 because the status line is UTF-8.
    const std::string dot = " " + cp437_to_utf8(glyph::kMiddleDot) + " ";
    std::vector<std::string> languages = kLanguages;
    languages.emplace_back("en");
    for (const std::string& language : languages) {
        const MessageCatalogue words = catalogue(language);
        for (const KeyWait* wait : waits::kEveryWait)
            for (const ViewerStatus& status : statuses_at(*wait)) {
                const std::string line = status_line(status, words);
                const std::string where = language + " " + std::string(wait->label) + ": " + line;
                // Columns are counted, not bytes: a Japanese character takes three bytes in UTF-8
                // but two columns, so the string's size would say nothing about the fit.
                EXPECT_EQ(text_columns(line), 80u) << where;
                // Pause number 0 marks a wait that is not a step of the guided path.
                const std::string place =
                    status.pause == 0
                        ? std::string(words.tr("off the path"))
                        : words.format("pause %s of %s", {std::to_string(status.pause), "72"});
                EXPECT_NE(line.find(place), std::string::npos) << where;
                // After the place and what the left side adds to it, at least a blank parts it
                // from the right side, whose fields are each one of the status's texts, whole.
                std::string_view right(line);
                right.remove_prefix(line.find(place) + place.size());
                // The additions are taken off in this order, at most once each, so a line that
                // carries two of them must show them in the same order.
                for (const std::string& extra : {dot + std::string(words.tr("nothing before it")),
                                                 dot + std::string(words.tr("auto paused")),
                                                 dot + words.format("auto in %s s", {"30"})})
                    if (right.starts_with(extra)) right.remove_prefix(extra.size());
                ASSERT_TRUE(right.empty() || right.front() == ' ') << where;
                while (!right.empty() && right.front() == ' ') right.remove_prefix(1);
                const std::set<std::string> texts = key_texts(words, status);
                // The chapter list's key outlasts the notice that no sound can be heard: it stays
                // wherever it stays with a sound device.
                if (!status.sound_device) {
                    ViewerStatus heard = status;
                    heard.sound_device = true;
                    const std::string chapters(words.tr("F2 chapters"));
                    const bool fits = status_line(heard, words).find(chapters) != std::string::npos;
                    // An implication: where the chapter key is dropped even with a sound device,
                    // nothing is asked of the line without one.
                    EXPECT_TRUE(!fits || line.find(chapters) != std::string::npos) << where;
                }
                // Splits the right side at the separators. The last field has none after it, so
                // substr takes the rest and the whole remainder is removed, which ends the loop. A
                // field cut short, such as "F2 chap", is not in the set and fails.
                while (!right.empty()) {
                    const std::size_t end = right.find(dot);
                    const std::string field(right.substr(0, end));
                    EXPECT_TRUE(texts.contains(field)) << where << " [" << field << "]";
                    right.remove_prefix(end == std::string_view::npos ? right.size()
                                                                      : end + dot.size());
                }
            }
    }
}

TEST(StatusLine, EnglishIsAsEverAndJapaneseIsInJapanese) {
    const ViewerStatus status = status_at_wait(*kGuidedPath[0]);
    // Without a catalogue argument the line is in English.
    const std::string english = status_line(status);
    EXPECT_TRUE(english.starts_with("1 Title and notice \xC2\xB7 pause 1 of 72 ")) << english;
    EXPECT_TRUE(english.ends_with(" any key goes on \xC2\xB7 ESC ends \xC2\xB7 F2 chapters"))
        << english;
    const MessageCatalogue japanese = catalogue("ja");
    const std::string line = status_line(status, japanese);
    // "1 タイトルと注意書き · 1/72"
    EXPECT_TRUE(line.starts_with("1 \xE3\x82\xBF\xE3\x82\xA4\xE3\x83\x88\xE3\x83\xAB")) << line;
    // The Japanese pattern turns "pause 1 of 72" into the bare fraction, so the order and wording
    // around the numbers belong to the translation.
    EXPECT_NE(line.find(" 1/72 "), std::string::npos) << line;
    EXPECT_EQ(text_columns(line), 80u);
}

TEST(Descriptions, EveryPauseIsDescribedInEveryLanguageAndPagedWithinTheRow) {
    const PauseDescriptions english = read_pause_descriptions({{ORVA_DEMO_DIR}});
    for (const std::string& language : kLanguages) {
        const MessageCatalogue words = catalogue(language);
        const PauseDescriptions translated = english.translated(words);
        for (const KeyWait* wait : waits::kEveryWait) {
            const auto text = translated.find(wait->label);
            // Stops the test when a description is missing, since the lines below dereference it.
            ASSERT_TRUE(text) << wait->label;
            EXPECT_NE(*text, *english.find(wait->label)) << language << " " << wait->label;
            // Appended, not " " + ...: GCC 12's -Wrestrict misreads that concatenation's inlined
            // insert and fails the optimised build.
            std::string more_marker(1, ' ');
            more_marker += cp437_to_utf8(glyph::kRightArrow);
            std::string joined;
            for (const std::string& page : description_pages(*text)) {
                EXPECT_LE(text_columns(page), 80u) << language << " " << page;
                // A page with more to follow ends in a blank and an arrow, which is cut off here.
                // The last page has no marker, so rfind gives npos and substr keeps the page
                // whole.
                joined += page.substr(0, page.rfind(more_marker));
            }
            // The pages hold every character of the description but its blanks.
            std::string bare(*text);
            std::erase(bare, ' ');
            // Blanks are dropped on both sides because one at a page break need not appear on
            // either page. Any other lost or doubled character still makes the texts differ.
            std::erase(joined, ' ');
            EXPECT_EQ(joined, bare) << language << " " << wait->label;
        }
    }
}

TEST(Catalogues, TheLatinLanguagesAreWrittenInThePcsGlyphsAndJapaneseIsNot) {
    for (const char* language : {"de", "fr", "es", "it"})
        EXPECT_TRUE(catalogue(language).written_in_pc_glyphs()) << language;
    // The same split shows in the chapter list, which is drawn in German but falls back to English
    // for Japanese.
    EXPECT_FALSE(catalogue("ja").written_in_pc_glyphs());
}

// The catalogues' typography (the page's "0,5–10 s", quotes set curly) is drawn on the PC's screen
// as the plain marks it stands for, a cell each; what the code page has no stand-in for stays "?".
TEST(PcGlyphs, DashesAndCurlyQuotesAreThePlainMarksAndOtherLacksAreMarked) {
    const struct {
        const char* text;
        const char* cells;
    } cases[] = {
        {"0,5\u201310 s", "0,5-10 s"},
        {"ORVANE \u2014 Vorf\u00fchrung", "ORVANE - Vorf\x81hrung"},
        {"\u201eauf\u201c \u2018so\u2019", "?auf\" 'so'"},
        {"\u2212"
         "5 \u00b7 \u2026",
         "-5 \xfa ?"},
        {"\u30dd\u30fc\u30ba", "??????"},
    };
    for (const auto& entry : cases) EXPECT_EQ(utf8_to_cp437(entry.text), entry.cells) << entry.text;
}

TEST(ChapterList, IsInTheLanguageWhereThePcsGlyphsShowItElseEnglish) {
    const auto row_text = [](const ShownPage& page, int row) {
        std::string text;
        // Rows and columns count from 1. Only the character byte of each cell is read, so the text
        // is in the code page's bytes and colours play no part.
        for (int column = 1; column <= 80; ++column)
            text += static_cast<char>(page[cell_offset(row, column)]);
        return text;
    };
    // The page beneath holds no text, so words found in the result were drawn by the list.
    const ShownPage blank{};
    const MessageCatalogue german = catalogue("de");
    const ShownPage in_german = ChapterList(1, german).drawn_over(blank);
    EXPECT_NE(row_text(in_german, 6).find(" Kapitel "), std::string::npos);
    EXPECT_NE(row_text(in_german, 13).find("Logbuch"), std::string::npos);
    const MessageCatalogue japanese = catalogue("ja");
    const ShownPage in_japanese = ChapterList(1, japanese).drawn_over(blank);
    // The whole pages are compared, attributes included, so a list that mixed Japanese and English
    // rows would fail.
    EXPECT_EQ(in_japanese, ChapterList(1).drawn_over(blank));
}

// The tones a sound played on a console hands the speaker.
std::vector<Tone> tones_of(const std::function<void(Console&)>& play) {
    HeadlessPlatform platform(0, {});
    Console console(platform);
    play(console);
    std::vector<Tone> tones;
    // The platform records a tone's length in ticks, while a Tone carries it in microseconds as
    // well, so the microseconds are worked out here and both are kept.
    for (const RecordedTone& tone : platform.tones())
        tones.push_back(
            {tone.frequency_hz, tone.start, tone_micros(tone.duration_ticks), tone.duration_ticks});
    return tones;
}

TEST(SoundCaptions, AreTranslatedAndMorseLettersStayLetters) {
    const std::vector<Tone> klaxon = tones_of(sound_klaxon);
    // One blank parts the marks of a letter and three part the letters: "- . ." is D and "- . . -"
    // is X.
    const std::vector<Tone> morse =
        tones_of([](Console& console) { play_morse(console, "- . .   - . . -"); });
    const MessageCatalogue german = catalogue("de");
    // The captions are made from the tones alone, with no name of the sound passed along, so the
    // klaxon and Morse have to be told apart by their tones.
    EXPECT_EQ(sound_captions(klaxon, german).back().text, "[Hupe: Alarm für ein neues Land]");
    EXPECT_EQ(sound_captions(morse, german).back().text, "[Morse] DX");
    const MessageCatalogue japanese = catalogue("ja");
    // Only the label in brackets changes with the language; the decoded letters are the same as in
    // German.
    EXPECT_EQ(sound_captions(morse, japanese).back().text,
              "[\xE3\x83\xA2\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\xB9] DX");
    // English as it always was.
    EXPECT_EQ(sound_captions(klaxon).back().text, "[Klaxon: new country alert]");
}

}  // namespace
}  // namespace orva
