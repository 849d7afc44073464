// Every setting in the header of an icon, for iconGetInfo and iconSetInfo. The positions are part of
// the file format. A type byte means different things in different types of icon: use a selector only
// on the icons of its section. The settings of a whole file are in file_selectors.h.
#pragma once

#include "storage/icons/icon_options.h"
#include "storage/icons/icon_selector.h"
#include "storage/icons/icon_types.h"

namespace loom::sel {

// ---- Computed attributes: of any icon, or found by the icon's type

/// Computed attribute 0. Writing it is iconSetAttachKind.
inline constexpr IconField<AttachKind> kAttachKind{0};
/// Computed attribute 1. A calculation is attached.
inline constexpr IconFlag kHasCalculation{1};
/// Computed attribute 2. While clear, reference walks skip the icon.
inline constexpr IconFlag kMayHoldReferences{2};
/// Computed attribute 3. Named with '@', so its title must stay unique.
inline constexpr IconFlag kNamedInExpression{3};
/// Computed attribute 4. kxPauseBeforeExit of an Interaction, kxPauseBeforeBranch of a Decision path.
inline constexpr IconFlag kPause{4};
/// Computed attribute 5. kxPositioning of a Display, Interaction, Movie or Sprite.
inline constexpr IconField<Positioning> kPositioning{5};
/// Computed attribute 5. kxMotionType of a Motion icon.
inline constexpr IconField<MotionType> kMotionType{5};
/// Computed attribute 6. Of a library icon: some course icon is linked to it.
inline constexpr IconFlag kLinkedMark{6};
/// Computed attribute 7. kxEraseWhen, kxEraseContent: of an Interaction or an attached icon.
inline constexpr IconField<EraseWhen> kEraseWhen{7};
/// Computed attribute 8. kxIconColor.
inline constexpr IconField<IconColor> kIconColor{8};
/// Computed attribute 9. kxPreventErase.
inline constexpr IconFlag kPreventErase{9};
/// Computed attribute 10. kxDirectToScreen.
inline constexpr IconFlag kDirectToScreen{10};

// ---- Every attached icon

/// Attach byte 0, bit 1. kxPerpetual.
inline constexpr IconFlag kPerpetual{0x1000102};
/// Attach byte 0, bits 2-3. kxJudgeStatus.
inline constexpr IconField<JudgeStatus> kJudgeStatus{0x100020C};
/// Attach byte 0, bits 4-5. kxIntBranching.
inline constexpr IconField<ResponseBranching> kResponseBranching{0x1000430};
/// Attach byte 0, bits 4-5. kxSyncType of a Movie's or Sound's branch.
inline constexpr IconField<SyncType> kSyncType{0x1000430};
/// Attach byte 0, bit 5. Where kPause of a Decision path lives.
inline constexpr IconFlag kPathPause{0x1000520};
/// Attach byte 0, bits 6-7. Where kEraseWhen of an attached icon lives.
inline constexpr IconField<EraseWhen> kAttachedEraseWhen{0x10006C0};

// ---- Text Entry responses

/// Attach byte 1, bit 1. Derived from the title: every entry matches.
inline constexpr IconFlag kMatchAnyText{0x1010102};
/// Attach byte 1, bit 2.
inline constexpr IconFlag kIncrementalMatching{0x1010204};
/// Attach byte 1, bit 3.
inline constexpr IconFlag kIgnoreWordOrder{0x1010308};
/// Attach byte 1, bit 4.
inline constexpr IconFlag kIgnoreExtraWords{0x1010410};
/// Attach byte 1, bit 5.
inline constexpr IconFlag kIgnoreSpaces{0x1010520};
/// Attach byte 1, bit 6.
inline constexpr IconFlag kIgnorePunctuation{0x1010640};
/// Attach byte 1, bit 7.
inline constexpr IconFlag kIgnoreCapitalization{0x1010780};

// ---- Conditional, Time Limit and Event responses

/// Attach byte 1, bits 6-7.
inline constexpr IconField<AutoMatch> kAutoMatch{0x10106C0};
/// Attach byte 1, bits 4-5.
inline constexpr IconField<Interruption> kInterruption{0x1010430};
/// Attach byte 1, bit 6. kxTimeansRestart.
inline constexpr IconFlag kRestartForEachTry{0x1010640};
/// Attach byte 1, bit 7. kxShowTimeRemaining of a Time Limit response.
inline constexpr IconFlag kResponseShowTimeRemaining{0x1010780};
/// Attach byte 1, bit 7. Of an Event response.
inline constexpr IconFlag kSuspendOtherEvents{0x1010780};

// ---- Hot Spot, Target Area, Button and Hot Object responses

/// Attach bytes 1-8. Left, top, right, bottom; see iconGetResponseRect.
inline constexpr IconSelector kResponseArea{0x3010008};
/// Attach bytes 9-10. kxCursorIndex, 0 for none. A Target Area has no cursor.
inline constexpr IconSelector kResponseCursor{0x3090002};
/// Attach byte 9, bit 4. See iconGetResponseFlag.
inline constexpr IconFlag kTargetAreaByExpressions{0x1090410};
/// Attach byte 9, bit 5.
inline constexpr IconFlag kTargetAnyObject{0x1090520};
/// Attach byte 9, bits 6-7.
inline constexpr IconField<TargetDrop> kTargetDrop{0x10906C0};
/// Attach byte 11, bit 2. Of a Hot Spot; see iconGetResponseFlag.
inline constexpr IconFlag kHotAreaByExpressions{0x10B0204};
/// Attach byte 11, bit 3.
inline constexpr IconFlag kMarkOnMatch{0x10B0308};
/// Attach byte 11, bit 5. kxMatch: cursor in area, cursor on object.
inline constexpr IconFlag kMatchCursorInArea{0x10B0520};
/// Attach byte 11, bit 6.
inline constexpr IconFlag kHighlightOnMatch{0x10B0640};
/// Attach byte 11, bit 7. kxMatch; with neither bit a single click matches.
inline constexpr IconFlag kMatchDoubleClick{0x10B0780};
/// Attach byte 11, bit 5. See iconGetResponseFlag.
inline constexpr IconFlag kButtonAreaByExpressions{0x10B0520};
/// Attach byte 11, bit 6. The inverse of kxButtonHide.
inline constexpr IconFlag kButtonShownWhenInactive{0x10B0640};
/// Attach byte 11, bit 7.
inline constexpr IconFlag kButtonDefault{0x10B0780};
/// Attach bytes 12-13. kxButtonIndex.
inline constexpr IconSelector kButtonNumber{0x30C0002};

// ---- Shared by Display, Interaction, Movie and Sprite icons

/// Type bytes 0-1. Also Calc and Sound, not Sprite; see iconLinkIndex.
inline constexpr IconSelector kLinkNumber{0x4000002};
/// Type byte 2. Transition code; not of a Movie.
inline constexpr IconSelector kDisplayTransition{0x4020001};
/// Type byte 3, bit 0.
inline constexpr IconFlag kErasePrevious{0x2030001};
/// Type byte 3, bit 1. Kept by the reference walk.
inline constexpr IconFlag kTextHoldsReferences{0x2030102};
/// Type byte 3, bit 2.
inline constexpr IconFlag kExcludeFromSearch{0x2030204};
/// Type byte 3, bit 3. One object covers the content's whole rectangle.
inline constexpr IconFlag kContentFillsBounds{0x2030308};
/// Type byte 3, bit 4. Where kPreventErase of these types lives.
inline constexpr IconFlag kContentPreventErase{0x2030410};
/// Type byte 3, bit 5. kxUpdateVars.
inline constexpr IconFlag kUpdateVariables{0x2030520};
/// Type byte 3, bits 6-7.
inline constexpr IconField<Movable> kMovable{0x20306C0};
/// Type bytes 4-5. Not of a Movie; see iconContentRecord.
inline constexpr IconSelector kContentRecordNumber{0x4040002};

// ---- Display and Sprite icons

/// Type byte 6, bit 2. Where kDirectToScreen lives.
inline constexpr IconFlag kDisplayDirectToScreen{0x2060204};
/// Type byte 6, bit 3. The affected-area bit.
inline constexpr IconFlag kDisplayTransitionWholeWindow{0x2060308};
/// Type byte 6, bits 4-7. Where kPositioning lives.
inline constexpr IconField<Positioning> kDisplayPositioning{0x20604F0};
/// Type byte 7, bits 4-6. A drawing mode; 4 (opaque) in a new Sprite.
inline constexpr IconSelector kSpriteDrawMode{0x2070470};
/// Type byte 7, bit 7.
inline constexpr IconFlag kSpriteAssetCreated{0x2070780};

// ---- Interaction icons

/// Type byte 6. Transition code.
inline constexpr IconSelector kInteractionEraseTransition{0x4060001};
/// Type byte 7, bit 0.
inline constexpr IconFlag kAutoEntryAtLimit{0x2070001};
/// Type byte 7, bit 1.
inline constexpr IconFlag kIgnoreNullEntries{0x2070102};
/// Type byte 7, bit 2.
inline constexpr IconFlag kEraseTextOnExit{0x2070204};
/// Type byte 7, bit 3.
inline constexpr IconFlag kShowEntryMarker{0x2070308};
/// Type byte 7, bits 4-7. Where kPositioning lives.
inline constexpr IconField<Positioning> kInteractionPositioning{0x20704F0};
/// Type byte 8, bit 0.
inline constexpr IconFlag kTrackInteraction{0x2080001};
/// Type byte 8, bit 1. Where kDirectToScreen lives.
inline constexpr IconFlag kInteractionDirectToScreen{0x2080102};
/// Type byte 8, bit 2. The affected-area bit of the display transition.
inline constexpr IconFlag kInteractionTransitionWholeWindow{0x2080204};
/// Type byte 8, bit 3. The affected-area bit of the erase transition.
inline constexpr IconFlag kInteractionEraseWholeWindow{0x2080308};
/// Type byte 8, bits 4-5. Where kEraseWhen lives.
inline constexpr IconField<EraseWhen> kInteractionEraseWhen{0x2080430};
/// Type byte 8, bit 6. Where kPause lives.
inline constexpr IconFlag kInteractionPause{0x2080640};
/// Type byte 8, bit 7.
inline constexpr IconFlag kPauseShowButton{0x2080780};
/// Type byte 9, bits 4-7. kxCMIQuestionType.
inline constexpr IconField<QuestionType> kQuestionType{0x20904F0};

// ---- Movie icons

/// Type byte 4, bits 0-3.
inline constexpr IconField<MoviePlay> kMoviePlay{0x204000F};
/// Type byte 4, bits 4-7. Where kPositioning lives.
inline constexpr IconField<Positioning> kMoviePositioning{0x20404F0};
/// Type byte 5, bit 0.
inline constexpr IconFlag kMoviePalette{0x2050001};
/// Type byte 5, bit 1.
inline constexpr IconFlag kMovieAudio{0x2050102};
/// Type byte 5, bit 2. Where kDirectToScreen lives.
inline constexpr IconFlag kMovieDirectToScreen{0x2050204};
/// Type byte 5, bits 3-4. kxTiming.
inline constexpr IconField<Concurrency> kMovieConcurrency{0x2050318};
/// Type byte 5, bits 5-7.
inline constexpr IconField<MovieMode> kMovieMode{0x20505E0};
/// Type byte 6, bits 4-5. 0 off, 1 on.
inline constexpr IconSelector kMovieInteractivity{0x2060430};
/// Type byte 6, bit 6.
inline constexpr IconFlag kMoviePlayEveryFrame{0x2060640};
/// Type byte 6, bit 7. The matte colour of imported frames; clear: white.
inline constexpr IconFlag kMovieBlackIsTransparent{0x2060780};

// ---- Sound icons

/// Type byte 2, bit 3.
inline constexpr IconFlag kSoundWaitPrevious{0x2020308};
/// Type byte 2, bits 4-5.
inline constexpr IconField<SoundPlay> kSoundPlay{0x2020430};
/// Type byte 2, bits 6-7. kxTiming.
inline constexpr IconField<Concurrency> kSoundConcurrency{0x20206C0};

// ---- Calc icons

/// Type byte 2, bit 7. Reads false for the other types of icon.
inline constexpr IconFlag kCalcIsFunction{0x2020780};

// ---- Wait icons

/// Type byte 0, bit 4.
inline constexpr IconFlag kShowCountdown{0x2000410};
/// Type byte 0, bit 5.
inline constexpr IconFlag kShowWaitButton{0x2000520};
/// Type byte 0, bit 6.
inline constexpr IconFlag kWaitKeypress{0x2000640};
/// Type byte 0, bit 7.
inline constexpr IconFlag kWaitClick{0x2000780};

// ---- Knowledge Object icons

/// Type byte 0, bit 4. The wizard runs when the icon is encountered.
inline constexpr IconFlag kWizardEmpty{0x2000410};
/// Type byte 0, bit 5.
inline constexpr IconFlag kWizardRunInsert{0x2000520};
/// Type byte 0, bit 6.
inline constexpr IconFlag kWizardLockInsert{0x2000640};
/// Type byte 0, bit 7.
inline constexpr IconFlag kWizardLocked{0x2000780};

// ---- Decision icons

/// Type byte 0, bit 1.
inline constexpr IconFlag kResetPathsOnEntry{0x2000102};
/// Type byte 0, bit 2.
inline constexpr IconFlag kDecisionShowTimeRemaining{0x2000204};
/// Type byte 0, bits 3-4. kxBranching.
inline constexpr IconField<DecisionBranching> kDecisionBranching{0x2000318};
/// Type byte 0, bits 5-7. kxRepeat.
inline constexpr IconField<DecisionRepeat> kDecisionRepeat{0x20005E0};

// ---- Motion icons

/// Type byte 0, bits 0-1.
inline constexpr IconField<BeyondRange> kMotionBeyondRange{0x2000003};
/// Type byte 0, bits 2-3. kxTiming; a stored 3 acts as Perpetual.
inline constexpr IconField<Concurrency> kMotionConcurrency{0x200020C};
/// Type byte 0, bits 4-7. Where kMotionType lives.
inline constexpr IconField<MotionType> kStoredMotionType{0x20004F0};
/// Type byte 1, bit 7.
inline constexpr IconField<MotionTiming> kMotionTiming{0x2010780};

// ---- Erase icons

/// Type byte 0. Transition code.
inline constexpr IconSelector kEraseTransition{0x4000001};
/// Type byte 1, bit 3. kxPreventFade.
inline constexpr IconFlag kPreventCrossFade{0x2010308};
/// Type byte 1, bit 4. The affected-area bit.
inline constexpr IconFlag kEraseWholeWindow{0x2010410};
/// Type byte 1, bits 5-7. kxPreserveIcons.
inline constexpr IconField<EraseScope> kEraseScope{0x20105E0};

// ---- Navigate icons

/// Type bytes 0-1. kxNavIcon: an icon number, 0 for none.
inline constexpr IconSelector kNavDestination{0x4000002};
/// Type byte 2, bits 0-1.
inline constexpr IconField<NavFindIn> kNavFindIn{0x2020003};
/// Type byte 2, bit 2.
inline constexpr IconField<NavFindWhere> kNavFindWhere{0x2020204};
/// Type byte 2, bit 3. Call and return, not jump.
inline constexpr IconFlag kNavCall{0x2020308};
/// Type byte 2, bits 4-7. kxNavType.
inline constexpr IconField<NavKind> kNavKind{0x20204F0};
/// Type byte 3, bit 5. Otherwise its title is made from its destination.
inline constexpr IconFlag kNavHasOwnTitle{0x2030520};
/// Type byte 3, bit 6.
inline constexpr IconFlag kNavShowInContext{0x2030640};
/// Type byte 3, bit 7.
inline constexpr IconFlag kNavAutoSearch{0x2030780};

// ---- Video icons

/// Type byte 0, bit 0. kxTiming.
inline constexpr IconField<Concurrency> kVideoConcurrency{0x2000001};
/// Type byte 0, bit 1.
inline constexpr IconFlag kVideoStopOnKeypress{0x2000102};
/// Type byte 0, bit 2.
inline constexpr IconFlag kVideoHasStopCondition{0x2000204};
/// Type byte 0, bit 3. The controller is shown.
inline constexpr IconFlag kVideoUserControl{0x2000308};
/// Type byte 0, bit 4.
inline constexpr IconFlag kVideoFrameNumbers{0x2000410};
/// Type byte 0, bit 5.
inline constexpr IconFlag kVideoAudioChannel2{0x2000520};
/// Type byte 0, bit 6.
inline constexpr IconFlag kVideoAudioChannel1{0x2000640};
/// Type byte 0, bit 7.
inline constexpr IconFlag kVideoShown{0x2000780};
/// Type byte 1, bits 3-5.
inline constexpr IconField<VideoRate> kVideoRate{0x2010338};
/// Type byte 1, bits 6-7.
inline constexpr IconField<VideoFreeze> kVideoFreeze{0x20106C0};

// ---- Framework icons

/// Type bytes 0-1. List 3; use the tree operations.
inline constexpr IconSelector kEntryListHead{0x4000002};
/// Type bytes 2-3. List 4; use the tree operations.
inline constexpr IconSelector kExitListHead{0x4020002};
/// Type byte 4. Transition code.
inline constexpr IconSelector kPageTransition{0x4040001};
/// Type byte 5, bit 7. The affected-area bit.
inline constexpr IconFlag kPageTransitionWholeWindow{0x2050780};

}  // namespace loom::sel
