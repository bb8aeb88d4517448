// Messages: every text a player sees, by id, in English and in the language chosen.
//
// The one table of the game's texts. Each entry has an id (MsgId), its English text (the
// game's own words, used when no catalogue is loaded or a catalogue lacks the entry), an
// optional context that tells two uses of the same English apart, an optional plural
// form and a note for translators. po/zentile.pot is written from this table by the
// build's msgpot tool, and the catalogues made from po/*.po are looked up by context and
// English text when a language is chosen, once: after that a lookup is an array index.
//
// Texts are UTF-8. Entries with printf conversions keep them in every language: a
// translation whose conversions differ from the English is not used.
#pragma once

#include <cstddef>
#include <cstdint>

enum MsgId : uint16_t {
    // Title
    MsgPlayGame,
    MsgHighScores,
    MsgOptions,
    MsgInstructions,
    MsgExit,
    MsgWatchExample,
    MsgSkipExample,
    // Choose Level
    MsgPlayAGame,
    MsgContinueLastGame,
    MsgNewEasyGame,
    MsgNewMediumGame,
    MsgNewHardGame,
    MsgNewRelaxingGame,
    MsgWatchExampleGame,
    MsgBack,
    MsgModeEasy,
    MsgModeMedium,
    MsgModeHard,
    MsgModeRelaxing,
    // Instructions
    MsgInstructionsHeading,
    MsgMenu,
    MsgRulesShapes,
    MsgRulesLines,
    MsgRulesBlockers,
    MsgRulesBombs,
    MsgRulesRelaxingTitle,
    MsgRulesRelaxing,
    MsgRulesPointsTitle,
    MsgRulesPointsScore,
    MsgRulesPointsBlocker,
    MsgRulesPointsUndo,
    MsgControlsMouse,
    MsgControlsMouseText,
    MsgControlsKeys,
    MsgControlsKeysText,
    MsgControlsGamepad,
    MsgControlsGamepadText,
    // Options
    MsgOptionsHeading,
    MsgMoreOptions,
    MsgOptionDisplay,
    MsgOptionSound,
    MsgOptionEffects,
    MsgOptionGameHints,
    MsgOptionGlow,
    MsgOptionMouse,
    MsgOptionPreview,
    MsgOptionBoxMarks,
    MsgOptionVolume,
    MsgOptionMusic,
    MsgOptionLanguage,
    MsgOptionScaling,
    // Option values, as shown (config.xml keeps its own English names)
    MsgValueWindowMode,
    MsgValueFullscreen,
    MsgValueLoud,
    MsgValueNormal,
    MsgValueLower,
    MsgValueQuiet,
    MsgValueSoundOff,
    MsgValueFull,
    MsgValueReduced,
    MsgValueShowAll,
    MsgValueAutoHints,
    MsgValueResetHints,
    MsgValueHintsOff,
    MsgValueGlowYes,
    MsgValueGlowEasy,
    MsgValueGlowNever,
    MsgValueClickPlaces,
    MsgValueTapTurns,
    MsgValuePreviewOn,
    MsgValuePreviewOff,
    MsgValueMarksOff,
    MsgValueMarksOn,
    MsgValueAutomatic,
    MsgValueSharp,
    MsgValueFill,
    // High scores
    MsgHighScoresHeading,
    MsgResetScores,
    MsgYes,
    MsgNo,
    MsgResetAllHighScores,
    MsgAreYouSure,
    MsgScoresAllModes,
    MsgScoresEasy,
    MsgScoresMedium,
    MsgScoresHard,
    MsgScoresRelaxing,
    // Game over and name entry
    MsgStatScore,
    MsgStatBoxesCleared,
    MsgStatShapesPlaced,
    MsgStatLevelReached,
    MsgStatMinutesPlayed,
    MsgNewHighScore,
    MsgTypeYourName,
    MsgRestart,
    MsgEnd,
    MsgKeyboardLayout,
    MsgKeyboardLetters,
    MsgKeyOk,
    MsgKeyShift,
    MsgKeyLetters,
    MsgKeyFirstPage,
    // In game
    MsgGetReady,
    MsgGetReadyCount,
    MsgExampleTapToEnd,
    MsgExampleAnyTime,
    MsgGamePaused,
    MsgPausedGoOn,
    MsgGameMenu,
    MsgNotSaved,
    MsgContinue,
    MsgSave,
    MsgQuit,
    MsgUndo,
    MsgEndGameOver,
    MsgEndExampleOver,
    MsgEndEnoughExample,
    MsgEndExampleEnded,
    MsgEndQuitGame,
    MsgEndGameSaved,
    MsgUndoTooSoon,
    MsgUndoNoPlacement,
    MsgUndoTooLate,
    MsgUndoNoneLeft,
    MsgDealWarning,
    MsgLabelScore,
    MsgLabelBest,
    // Hints
    MsgTipGreat,
    MsgTipEscapeMenu,
    MsgTipRightButton,
    MsgTipPickUp,
    MsgTipSolidLines,
    MsgTipBackspaceUndo,
    MsgTipPause,
    MsgTipPlace,
    MsgTipNewHighScore,
    MsgTipGoodScore,
    MsgTipGlowing,
    // Hints worded for the keyboard, a game pad and a finger
    MsgTipEscapeMenuPad,
    MsgTipEscapeMenuTouch,
    MsgTipRotateKeys,
    MsgTipRotatePad,
    MsgTipRotateTouch,
    MsgTipPickUpKeys,
    MsgTipPickUpPad,
    MsgTipPickUpTouch,
    MsgTipUndoKeys,
    MsgTipUndoPad,
    MsgTipUndoTouch,
    MsgTipPausePad,
    MsgTipPauseTouch,
    MsgTipPlaceKeys,
    MsgTipPlacePad,
    MsgTipPlaceTouch,
    // Watching a replay
    MsgWatch,
    MsgWatchPause,
    MsgWatchPlay,
    MsgWatchStep,
    MsgWatchSpeed,
    MsgWatchSkip,
    MsgWatchOver,
    MsgWatchFinalScore,
    MsgWatchOutOfStep,
    MsgWatchNoReplay,
    MsgDailyGame,
    MsgStatistics,
    MsgCalendar,
    MsgStatsModeEasy,
    MsgStatsModeMedium,
    MsgStatsModeHard,
    MsgStatsModeRelaxing,
    MsgStatsModeDaily,
    MsgStatsPlayed,
    MsgStatsFinished,
    MsgStatsBest,
    MsgStatsAverage,
    MsgStatsLines,
    MsgStatsSquares,
    MsgStatsBombs,
    MsgStatsBlockers,
    MsgStatsShapes,
    MsgStatsLongest,
    MsgStatsTime,
    MsgStatsStreak,
    MsgStatsRecent,
    MsgStatsReset,
    MsgStatsResetAll,
    MsgShare,
    MsgPlayDay,
    MsgPractice,
    MsgCopied,
    MsgNoClipboard,
    MsgDayResult,
    MsgDayNotPlayed,
    MsgCalendarWeekdays,
    MsgCalendarMonths,
    MsgCalendarMonthYear,
    MsgShareLine,
    MsgSharePracticeLine,
    MsgDailyOfDay,
    MsgStreakValue,
    MsgThousandsSeparator,
    // Game codes
    MsgGameCode,
    MsgPlayACode,
    MsgTypeACode,
    MsgCodeNotACode,
    MsgCodeOtherVersion,
    MsgCodeCopied,
    // The desktop entry and the software centre's description (dist/), merged by msgfmt
    MsgDistGenericName,
    MsgDistComment,
    MsgDistKeywords,
    MsgDistSummary,
    MsgDistDescription,
    MsgDistFeatureModes,
    MsgDistFeatureExample,
    MsgDistFeatureUndo,
    MsgDistFeatureScores,
    MsgDistFeatureControls,
    MsgDistFeatureArt,
    MsgDistFeatureLanguages,
    MsgDistKeywordPuzzle,
    MsgDistKeywordBlocks,
    MsgDistKeywordShapes,
    MsgDistKeywordGrid,
    MsgDistKeywordLines,
    MsgDistCaptionGame,
    MsgDistCaptionCarrying,
    MsgDistCaptionMenu,
    MsgDistCaptionModes,
    MsgDistCaptionTitle,
    // The web page around the game: its loading line, its buttons' names and its notices,
    // written into the page's words (zentile-words.js) by msgpot
    MsgPageLoading,
    MsgPageTurn,
    MsgPageFullScreen,
    MsgPageVibration,
    MsgPageStorageRefused,
    MsgPageAlreadyOpen,
    MsgPageStopped,
    MsgPageClosed,
    MsgPageNotStarted,
    MsgPageOfflineFailed,
    MsgPageOfflineCleared,
    MsgPageInstallFailed,
    MsgPageDescription,
    MsgPageManifestDescription,
    // Language names, each in its own language: never translated
    MsgLanguageEnglish,
    MsgLanguageGerman,
    MsgLanguageFrench,
    MsgLanguageSpanish,
    MsgLanguageItalian,
    MsgLanguagePortuguese,
    MsgLanguageDutch,
    MsgLanguagePolish,
    MsgLanguageCzech,
    MsgLanguageSwedish,
    MsgLanguageRussian,
    MsgCount,
};

// One entry of the table.
struct MsgEntry {
    MsgId id;             // its own id: the table is in id order
    const char* context;  // null, or what tells this use of the English apart ("sound value")
    const char* english;  // the English text (the singular when there is a plural)
    const char* plural;   // null, or the English plural: the text is chosen by a number
    const char* note;     // null, or a note for translators: where it is drawn, how much room
    bool fixed = false;   // the same in every language (a language's own name): not offered to translators
};

// The whole table, MsgCount entries in id order.
const MsgEntry* MsgTable();

// The text of an entry in the current language; English when the catalogue has none.
// Never null.
const char* MsgText(MsgId id);

// The form of an entry for the number n (1 line, 3 lines), in the current language.
// An entry without a plural gives its one text. Never null.
const char* MsgPlural(MsgId id, int32_t n);

// The English text of an entry, whatever the language. Never null.
const char* MsgEnglish(MsgId id);

// Where the translated texts come from: form `form` of an entry (null where the translation has
// none) and the plural form for a number. The catalogue installs itself here, so the table does
// not call up into it; with no translation installed the English texts show.
struct MsgTranslation {
    const char* (*text)(MsgId id, int form) = nullptr;
    int (*pluralForm)(int32_t n) = nullptr;
};
void MsgTranslationSet(const MsgTranslation& translation);
