/* What the test sprite logs, read by the tests through its export "spriteState". */
#ifndef SPRITE_STATE_H
#define SPRITE_STATE_H

#include <courseloom/plugin.h>
#include <stdint.h>

enum { SPRITE_LOG_SIZE = 64 };

typedef struct SpriteState {
    int32_t assets;     /* live assets */
    int32_t instances;  /* live sprite instances */
    int32_t newMedia;   /* the argument of the last new-media call, -1 before any */
    int32_t mediaReads; /* media read from a stream */
    int32_t mediaFrees;
    int32_t rectAsks; /* default rectangle asked */
    int32_t editorRuns;
    int32_t broadcasts;
    int32_t lastBroadcast[2];
    int32_t events; /* the kinds of the events, in order, up to the log size */
    int32_t eventKinds[SPRITE_LOG_SIZE];
    int32_t lastMouse[2]; /* vertical, horizontal */
    int32_t hitTests;
    int32_t draws;
    KovRect lastDraw; /* top, left, bottom, right */
    int32_t lastInk;  /* and the target and flags of that drawing */
    int32_t lastTarget;
    int32_t lastFlags;
    int32_t hosted; /* the instance holds a host callback */
    int32_t lastCharacter;
    int32_t lastKeyCode;
    int32_t failMediaWrite; /* set by a test: writing media fails, with this result (KOV_E_STREAM_IO for 1) */
    int32_t propertyBytes;  /* set by a test: the properties written are this long when positive,
                               and there are none when negative */
    uint32_t wants;         /* set by a test: the sprite's wishes when non-zero */
    uint8_t noSteps;        /* set by a test: byte 4 of the capabilities */
    int32_t target;         /* set by a test: the first drawing target */
    int32_t imageDraws;     /* drawings into the host's image */
    int32_t idleDraws;      /* drawing events with a context */
    int32_t painted;        /* drawings that copied the dot's pixels */
    int32_t posts;          /* "clicked" events posted, and what the host answered to the last */
    int32_t lastPost;
    int32_t replies;
    int32_t optionRuns;
    int32_t directAtOptions; /* the direct drawing that the options found */
    int32_t aboutRuns;
    int32_t noticeCode; /* what the asset's operation 7 heard last: its code, and for an expression */
    int32_t noticeN;    /* that changed its number and integer value */
    int64_t noticeValue;
    int32_t showsMedia;     /* set by a test: the dot paints the colour that its media name as "#RRGGBB", and
                               nothing while it has none */
    int32_t dropRegistered; /* what registering the drop box's window answered, and revoking it */
    int32_t dropRevoked;
    int32_t dropEnters;
    int32_t dragOvers;
    int32_t dropLeaves;
    int32_t drops;
    int32_t lastDropEffect;
    int32_t dropPoint[2];      /* vertical, horizontal, on the screen */
    int32_t droppedFiles;      /* -1 when the data held none */
    char lastDropPath[260];    /* the last of them */
    char lastDropLabel[64];    /* what came in the label's format */
    int32_t unsizedMedia;      /* set by a test: the media's sizes are not known beforehand (-1) */
    int32_t lastModifiers;     /* of the last event */
    int32_t leavesPresses;     /* set by a test: a press is answered as not taken, for the piece to have */
    int32_t refusesHost;       /* set by a test: a host callback handed to a sprite is refused */
    int32_t quietImage;        /* set by a test: drawing into the host's image invalidates nothing */
    int32_t noPersist;         /* set by a test: the asset keeps nothing with a saved run (no KovPersist) */
    int32_t persistReads;      /* what a resumed run gave the asset back through KovPersist */
    int32_t failsDraw;         /* set by a test: drawing a sprite fails, with nothing drawn */
    int32_t emptyMedia;        /* set by a test: new media are an empty label, with nothing to write */
    int32_t editorKeeps;       /* set by a test: the editor changes nothing, and says so */
    int32_t failPropertyWrite; /* set by a test: writing properties fails, as failMediaWrite says */
    KovRect lastSource;        /* the part of its media that the last drawing was told to show */
    int32_t failSlot; /* set by a test: the asset's call in this slot of KovAsset answers failResult */
    KovResult failResult;
    KovSpriteEventMode lastDrawMode; /* what the last drawing was told */
    char writeScript[64]; /* set by a test: what the next media written have the piece evaluate, once */
    int32_t reenters;  /* set by a test: hearing of a change marks one more, and a broadcast sends one more,
                          at most this many times in all */
    int32_t reentries; /* the calls made so, and what the host answered to the last */
    KovResult lastReentry;
    char eventScript[64]; /* set by a test: what the next event told to a sprite has the piece evaluate, once,
                             as a sprite may that acts on a press */
    int32_t freedInEvent; /* instances whose last reference went while they were being told an event */
    int32_t asksHostWithin; /* set by a test: as a careless plug-in might, drawing into the host's image asks
                               the host to redraw the sprite (1), or answering its wishes asks it to update
                               the sprite (2), at most `reenters` times in all, counted in `reentries` */
    int32_t nestedCalls;   /* drawings into the host's image and answers of wishes begun inside another one */
    int32_t damagedSprite; /* set by a test: a new sprite instance comes without a method table */
    int32_t damagedAsset;  /* set by a test: a new asset's method table ends after its first three routines */
    int32_t shortSender;   /* set by a test: so does a new asset's event sender's */
    void (*toldGoing)(void); /* set by a test: called once a sprite has been told that it goes, as a plug-in
                                may that has the piece draw pictures then */
    char callScript[64]; /* set by a test: what the next drawing into the host's image or answer of its wishes
                            has the piece evaluate, once, as a plug-in may that acts as it draws */
} SpriteState;

/* Exported as "spriteAssetIcon": the newest asset's KovAssetIcon of its host callback, with a reference
 * added; null when there is none. */
typedef KovAssetIcon* (*SpriteAssetIcon)(void);
/* Exported as "spriteMediaLink": the same for its KovAssetMediaLink. */
typedef KovAssetMediaLink* (*SpriteMediaLink)(void);

/* Exported as "spriteLinkFile": the newest asset links its media to the file of the path through a file
 * specification of its own, marks itself linked and reloads its media; the first failure is answered. */
typedef KovResult (*SpriteLinkFile)(const char* path);
/* Exported as "spriteLinkedFile": the file that the newest asset's media are linked to, through a file
 * specification and a copy of it, and the kind the host gave it. */
typedef KovResult (*SpriteLinkedFile)(char* buffer, int32_t size, int32_t* kind);

/* Exported as "spriteAskHost": the newest sprite asks its host to redraw it (0) or to update it (1), and
 * answers what the host answered. */
typedef KovResult (*SpriteAskHost)(int32_t update);

#endif
