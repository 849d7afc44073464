/* A round dot sprite: its properties are a radius and a colour, its media a short label, and it is hit only
 * inside its circle. It also keeps a play rate and count (refusing ones below 1) and tells a colour depth. It logs what the host asks of it in "spriteState". */
#include <stdio.h>
#include <stdlib.h>

#include "kit/plugin_kit.h"
#include "sprite/drop_box.h"
#include "sprite/sprite_state.h"

/* Implements a plug-in class whose instance, a Dot, is the asset, and whose sprites are separate
   objects that each hold a reference to their Dot. The host learns the Dot's size and its init and
   term routines from DllGetClassForm and gets the embedded interfaces from DllGetInterface.
   Radius, colour and media live in the Dot, so its sprites share them and pass gets and sets on to
   the asset's methods. Requests to the asset's host go through the object that assetSetCallback
   stores. Calls leave their traces in spriteState, whose switches also make them fail, run scripts
   or call back into the host. */
KIT_EXPORT SpriteState spriteState = {0, 0, -1};

/* Slots of KovAsset that a test can make fail. */
enum { SLOT_GET = 3, SLOT_SET, SLOT_CALL, SLOT_RECT = 8, SLOT_NEW_MEDIA, SLOT_READ_MEDIA = 11,
       /* Each number is a position in assetMethods, where the three routines of every interface
          come first: assetGet is 3, assetNewMedia 9, assetNewSprite 20 and assetThumbnail 25.
          Moving an entry of that table means changing the number here. */
       SLOT_READ_PROPS = 16, SLOT_NEW_SPRITE = 20, SLOT_EDITOR, SLOT_BEGIN_EDIT, SLOT_END_EDIT,
       SLOT_THUMBNAIL = 25 };
/* Returns from the method it stands in. It comes first there, so a call made to fail changes
   neither the dot nor the log. */
#define FAIL_AT(slot) \
    if (spriteState.failSlot == (slot)) return spriteState.failResult

KOV_GUID(kDotClass, 0x5C0DE004, 0x0001, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);

enum {
    DEFAULT_RADIUS = 20,
    DEFAULT_COLOR = 0x0000FF,
    /* Size of the label's buffer. assetReadMedia takes at most 4095 bytes, to keep one for the
       terminator. */
    MEDIA_MAX = 4096,
    GLYPH_SIZE = 16,
    NORMAL_RATE = 0x10000,
    COLOR_DEPTH = 8
};

/* The type's glyph: a 16 x 16 one-bit DIB of a ring. */
typedef struct Glyph {
    /* The fields from here to "important" are laid out as the header of a DIB, and regRegister
       hands over the raw bytes of the struct, so their order and widths may not change. */
    uint32_t size;
    int32_t width, height;
    uint16_t planes, bitCount;
    uint32_t compression, sizeImage;
    int32_t xPels, yPels;
    uint32_t used, important;
    uint8_t colors[2][4];
    /* Sixteen one-bit pixels need two bytes, but a row of a DIB is padded to four, hence 32 bits
       for each. */
    uint32_t rows[GLYPH_SIZE];
} Glyph;

static void makeGlyph(Glyph* glyph) {
    int32_t y, x;
    memset(glyph, 0, sizeof *glyph);
    /* The bytes from "size" to "important", without the colours and the rows. */
    glyph->size = 40;
    glyph->width = GLYPH_SIZE;
    glyph->height = GLYPH_SIZE;
    glyph->planes = 1;
    glyph->bitCount = 1;
    /* Bits that are set show white; entry 0 stays black from the memset. */
    glyph->colors[1][0] = glyph->colors[1][1] = glyph->colors[1][2] = 0xFF;
    for (y = 0; y < GLYPH_SIZE; ++y) {
        uint32_t row = 0;
        for (x = 0; x < GLYPH_SIZE; ++x) {
            /* Counts in half pixels from the centre, which lies between pixels 7 and 8, so
               everything stays whole. The bounds 100 and 225 are the squares of 10 and 15 half
               pixels: a ring from 5 to 7.5 pixels out. In row 1, dy is -13, and dx from -7 to 7
               fits, which sets pixels 4 to 11: row is 0x0FF00000 and is stored as 0xF00F, the
               bytes 0F F0 in memory. */
            int32_t dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
            if (d >= 100 && d <= 225) row |= 0x80000000u >> x;
        }
        /* Bytes of a row go most significant first. */
        glyph->rows[y] = ((row >> 24) & 0xFF) | ((row >> 8) & 0xFF00);
    }
}

/* The header must stay first, since dotInit, dotTerm and DllGetInterface cast the instance pointer
   to a Dot. The other interfaces are embedded at any place, and their methods find the Dot again
   through KIT_INSTANCE. */
typedef struct Dot {
    KovInstance header;
    KovRegister registrar;
    KovAsset asset;
    KovEventSender sender;
    KovPersist persist;
    /* A counted reference, taken in assetSetCallback and given back there or in dotTerm; null
       until the host sets one. */
    KovUnknown* changes; /* the host's callback object */
    /* Tells whether the label counts: assetFreeMedia clears this and the length but leaves the old
       characters in the buffer. */
    int32_t hasMedia;
    int32_t radius;
    int32_t color;
    int32_t direct;
    int32_t playRate;
    int32_t playCount;
    int32_t colorDepth;
    /* 0 while no options are open, which assetEndEdit relies on. */
    int32_t radiusBeforeOptions; /* while its options are edited */
    /* In bytes, without the terminator. Writes and sizes go by this number, not by the terminator. */
    int32_t labelLength;
    char label[MEDIA_MAX];
} Dot;

/* The face must stay first, because the sprite's methods cast the interface pointer to a Sprite. */
typedef struct Sprite {
    KovSpriteInstance face;
    int32_t refs;
    /* Counted: assetNewSprite adds a reference to the Dot and spriteRelease gives it back, so the
       Dot outlives its sprites. */
    Dot* dot;
    /* Counted as well, and null before the host is set or after it is taken away. */
    KovSpriteHost* host;
    /* Where spriteDraw last drew; a draw event paints there again. */
    KovRect lastDest;
} Sprite;

/* Not counted. spriteRelease clears it when this sprite goes, and it does not fall back to an
   older one that still lives. */
static Sprite* newestSprite;
/* The sprite being told an event that has the piece evaluate a script; none when none is. */
static Sprite* tellingSprite;
/* Not counted either; dotTerm clears it. The exported helpers for icon and media link work on this
   dot. */
static Dot* newestDot;

KIT_FORWARDING_UNKNOWN(reg, Dot, registrar, KovRegister)

static KovResult regRegister(KovRegister* self, KovRegistry* registry, KovDictionary* classDict) {
    KovDictionary* reg = 0;
    Glyph glyph;
    (void)self;
    registry->vtbl->AddRegistration(registry, classDict, &kDotClass, &IID_KovAsset, &reg);
    kitSetInt(reg, "actorType", KOV_ACTOR_TYPE_SPRITE);
    kitSetText(reg, "symbolString", "ProbeDot");
    kitSetText(reg, "displayNameString", "Probe Dot");
    kitSetText(reg, "displayCategoryString", "Probes");
    kitSetText(reg, "Format", "ProbeDot");
    kitSetText(reg, "FileExts", ".pdot");
    kitSetInt(reg, "assetCaps", KOV_SPRITE_CAP_EDITOR | KOV_ASSET_CAP_HAS_EDITOR | KOV_ASSET_CAP_HAS_ABOUT |
                                    KOV_SPRITE_CAP_THUMBNAIL | KOV_SPRITE_CAP_MEDIA_FOR_THUMBNAIL);
    makeGlyph(&glyph);
    reg->vtbl->Set(reg, KOV_DICT_BYTES, &glyph, (int32_t)sizeof glyph, "BWIcon");
    return KOV_OK;
}

static const KovRegisterVtbl registrarMethods = {regQuery, regAddRef, regRelease, regRegister};

KIT_FORWARDING_UNKNOWN(asset, Dot, asset, KovAsset)

static KovValues* valuesOf(Dot* dot) {
    void* object = 0;
    KovCallback* callback = dot->header.callback;
    /* The caller releases what this answers; null means that the host has no values service to
       give. */
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) != KOV_OK) return 0;
    return (KovValues*)object;
}

/* Answers a pointer into the Dot, so that assetGet and assetSet share one list of names. The
   host's symbols are numbers, hence the way through their text. Null stands for an unknown name
   and also for a missing values service. */
static int32_t* propertyOf(Dot* dot, KovSymbol name) {
    KovValues* values = valuesOf(dot);
    char text[32] = {0};
    int32_t* property = 0;
    if (!values) return 0;
    if (values->vtbl->SymbolName(values, name, text, sizeof text) == KOV_OK) {
        if (strcmp(text, "radius") == 0) property = &dot->radius;
        if (strcmp(text, "color") == 0) property = &dot->color;
        if (strcmp(text, "directToStage") == 0) property = &dot->direct;
        if (strcmp(text, "playRate") == 0) property = &dot->playRate;
        if (strcmp(text, "playCount") == 0) property = &dot->playCount;
        if (strcmp(text, "colorDepth") == 0) property = &dot->colorDepth;
    }
    values->vtbl->Release(values);
    return property;
}

static KovResult assetGet(KovAsset* self, KovSymbol name, KovValue* out) {
    FAIL_AT(SLOT_GET);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    int32_t* property = propertyOf(dot, name);
    if (!property) return KOV_E_NO_SUCH_PROPERTY;
    out->type = KOV_VALUE_INTEGER;
    out->payload = *property;
    return KOV_OK;
}

static KovResult assetSet(KovAsset* self, KovSymbol name, const KovValue* value) {
    FAIL_AT(SLOT_SET);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    int32_t* property = propertyOf(dot, name);
    if (!property) return KOV_E_NO_SUCH_PROPERTY;
    if (value->type != KOV_VALUE_INTEGER) return KOV_E_WRONG_TYPE;
    /* The pointer tells which property is meant. A radius of 1 or 1000 is taken, 0 or 1001
       refused; colour and directToStage take any integer. */
    if (property == &dot->radius && (value->payload < 1 || value->payload > 1000)) return KOV_E_BAD_ARGUMENT;
    if ((property == &dot->playRate || property == &dot->playCount) && value->payload < 1) return KOV_E_BAD_ARGUMENT;
    /* The colour depth can be read but not set, whatever the value. */
    if (property == &dot->colorDepth) return KOV_E_BAD_ARGUMENT;
    *property = (int32_t)value->payload;
    return KOV_OK;
}

/* The label becomes "dot" and the number, and the host hears that the media changed. */
static KovResult relabel(Dot* dot, int32_t number) {
    KovAssetChanges* changes = 0;
    KovResult result;
    /* Checked before the label changes, so a dot without a host keeps the media it has. */
    if (!dot->changes) return KOV_E_WRONG_STATE;
    /* The length is what snprintf answers: number 12 gives "dot12" and 5. */
    dot->labelLength = snprintf(dot->label, MEDIA_MAX, "dot%d", (int)number);
    dot->hasMedia = 1;
    result = dot->changes->vtbl->QueryInterface(dot->changes, &IID_KovAssetChanges, (void**)&changes);
    if (result != KOV_OK) return result;
    result = changes->vtbl->AddChangeFlags(changes, KOV_ASSET_CHANGED_MEDIA);
    changes->vtbl->Release(changes);
    return result;
}

/* "express" keeps its one argument as the asset's first expression in its icon: an integer as it is, a text
 * compiled as the author would be asked about it, the call answering the result and the fault's start and
 * end as [result, start, end]; "expressed" answers that expression's value. */
static KovResult dotExpression(Dot* dot, KovValues* values, int32_t keep, const KovValue* argument,
                               KovValue* out) {
    KovAssetIcon* icon = 0;
    KovResult result = dot->changes->vtbl->QueryInterface(dot->changes, &IID_KovAssetIcon, (void**)&icon);
    char text[256];
    /* Where the host reports no place of a fault, the answer keeps these -1. */
    int32_t start = -1, end = -1;
    if (result != KOV_OK) return result;
    if (keep && argument->type == KOV_VALUE_STRING) {
        result = values->vtbl->StringCopy(values, argument, text, sizeof text);
        if (result == KOV_OK) {
            char answer[64];
            /* The result of compiling goes into the answer as data. A text that does not compile
               therefore still lets the call succeed, with the fault described in the list. */
            const KovResult compiled = icon->vtbl->SetExpression(icon, text, 1, 0, 1, &start, &end);
            /* Written as the text of a list, such as "[0, -1, -1]", and turned into a value by the
               host's own parser. */
            snprintf(answer, sizeof answer, "[%d, %d, %d]", (int)compiled, (int)start, (int)end);
            result = values->vtbl->ValueFromString(values, answer, out);
        }
    } else if (keep) {
        /* An argument that is neither a text nor an integer is kept as "0". */
        snprintf(text, sizeof text, "%d", argument->type == KOV_VALUE_INTEGER ? (int)argument->payload : 0);
        result = icon->vtbl->SetExpression(icon, text, 1, 0, 0, &start, &end);
    } else {
        result = icon->vtbl->GetExpressionValue(icon, 1, out);
    }
    icon->vtbl->Release(icon);
    return result;
}

static KovResult linkDotMedia(Dot* dot, const char* path);

/* The media that "linkMedia" names by its one argument, a path or URL, or the label that the media hold now
 * ("label"). */
static KovResult linkedMediaCall(Dot* dot, KovValues* values, const char* method, int32_t count, KovValue* args,
                                 KovValue* out) {
    char path[2 * KOV_FILE_SPEC_MAX_TEXT];
    KovResult result;
    /* Goes by hasMedia, as the buffer may still hold the text of media that were freed. */
    if (strcmp(method, "label") == 0) return values->vtbl->ValueFromString(values, dot->hasMedia ? dot->label : "", out);
    /* The count includes the entry before the first argument, so 2 means one argument, found in
       args[1]. */
    if (count != 2) return KOV_E_BAD_ARGUMENT;
    result = values->vtbl->StringCopy(values, &args[1], path, sizeof path);
    /* The outcome of linking is answered as an integer, so a script can see a failure that does
       not stop it. */
    if (result == KOV_OK) result = values->vtbl->ValueFromInt(values, (int32_t)linkDotMedia(dot, path), out);
    return result;
}

/* "grow" adds its one argument to the radius and answers the new radius; "relabel" changes the media;
 * "failWrites" makes every write of media and properties fail with its argument (KOV_E_STREAM_IO for 1),
 * or succeed again for 0; "dropBox" shows the drop box; "linkMedia" and "label" see linkedMediaCall. */
static KovResult assetCall(KovAsset* self, KovSymbol method, int32_t count, KovValue* args, KovValue* out) {
    FAIL_AT(SLOT_CALL);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    KovValues* values = valuesOf(dot);
    char text[32] = {0};
    /* Stands unless one of the names below matches. */
    KovResult result = KOV_E_NO_SUCH_KEY;
    int32_t argument = 0;
    if (!values) return KOV_E_WRONG_STATE;
    if (values->vtbl->SymbolName(values, method, text, sizeof text) == KOV_OK && strcmp(text, "dropBox") == 0) {
        /* Given back before the dialog opens: this way out does not reach the release at the end,
           and the dialog may stay open for long. */
        values->vtbl->Release(values);
        return dotDropBox(dot->header.callback);
    }
    if (strcmp(text, "linkMedia") == 0 || strcmp(text, "label") == 0) {
        result = linkedMediaCall(dot, values, text, count, args, out);
        values->vtbl->Release(values);
        return result;
    }
    if (strcmp(text, "express") == 0 || strcmp(text, "expressed") == 0) {
        /* The two names differ from their eighth character on: text[7] is the terminator in
           "express" and an "e" in "expressed". Only the first needs an argument, and only for it
           is args[1] looked at. */
        result = text[7] == 0 && count != 2 ? KOV_E_BAD_ARGUMENT
                                            : dotExpression(dot, values, text[7] == 0, text[7] == 0 ? &args[1] : 0, out);
        values->vtbl->Release(values);
        return result;
    }
    if (values->vtbl->SymbolName(values, method, text, sizeof text) == KOV_OK &&
        (strcmp(text, "grow") == 0 || strcmp(text, "relabel") == 0 || strcmp(text, "failWrites") == 0)) {
        result = count == 2 ? values->vtbl->ValueToInt(values, &args[1], &argument) : KOV_E_BAD_ARGUMENT;
        /* The first letter is enough here, since only "failWrites", "grow" and "relabel" get this
           far. */
        if (result == KOV_OK && text[0] == 'f') {
            /* One argument sets both switches; assetWriteMedia and assetWriteProps look at them at
               the start of each write. */
            spriteState.failMediaWrite = spriteState.failPropertyWrite = argument;
            out->type = KOV_VALUE_INTEGER;
            out->payload = argument;
        } else if (result == KOV_OK && text[0] == 'g') {
            dot->radius += argument;
            out->type = KOV_VALUE_INTEGER;
            out->payload = dot->radius;
        } else if (result == KOV_OK) {
            result = relabel(dot, argument);
        }
    }
    values->vtbl->Release(values);
    return result;
}

static KovResult assetSetCallback(KovAsset* self, KovUnknown* callback) {
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* The new object is counted before the old one is let go, so setting the same object again
       cannot free it in between. Null just drops the old one. */
    if (callback) callback->vtbl->AddRef(callback);
    if (dot->changes) dot->changes->vtbl->Release(dot->changes);
    dot->changes = callback;
    return KOV_OK;
}

static KovResult assetReserved(KovAsset* self, int32_t code, void* data) {
    spriteState.noticeCode = code;
    /* Only this code is taken to bring a KovExpressionChange; for others the data are left alone. */
    if (code == KOV_ASSET_EXPRESSION_CHANGED && data) {
        const KovExpressionChange* change = (const KovExpressionChange*)data;
        spriteState.noticeN = change->n;
        /* A change may come without a value, which is logged as 0. */
        spriteState.noticeValue = change->value ? change->value->payload : 0;
    }
    (void)self, (void)code, (void)data;
    return KOV_OK;
}

static KovResult assetRect(KovAsset* self, KovRect* out) {
    FAIL_AT(SLOT_RECT);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    spriteState.rectAsks++;
    out->top = 10;
    out->left = 20;
    /* The place is fixed and the size follows the radius: 20 gives top 10, left 20, bottom 50,
       right 60. */
    out->bottom = 10 + 2 * dot->radius;
    out->right = 20 + 2 * dot->radius;
    return KOV_OK;
}

static KovResult assetNewMedia(KovAsset* self, int32_t argument) {
    FAIL_AT(SLOT_NEW_MEDIA);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    spriteState.newMedia = argument;
    strcpy(dot->label, spriteState.emptyMedia ? "" : "dot");
    dot->labelLength = spriteState.emptyMedia ? 0 : 3;
    /* Set for empty media too: a label of length 0 is there, which is not the same as no media. */
    dot->hasMedia = 1;
    return KOV_OK;
}

/* What a write that a test makes fail answers. */
static KovResult failure(int32_t set) { return set == 1 ? KOV_E_STREAM_IO : (KovResult)set; }

/* Has the piece evaluate the script that a test left in `left`, once. */
static void evaluateScript(KovCallback* callback, char* left) {
    char script[sizeof spriteState.writeScript];
    void* object = 0;
    KovValue ignored;
    if (!left[0]) return;
    /* Copies a full script buffer, so "left" must be at least as large as spriteState.writeScript. */
    memcpy(script, left, sizeof script);
    script[sizeof script - 1] = 0;
    /* Emptied before the script runs. What the script causes may lead back here, and then finds
       nothing left to evaluate, so each script runs once. */
    left[0] = 0;
    if (callback->vtbl->CreateInstance(callback, &CLSID_KovPieceAccess, &IID_KovPieceAccess, &object) != KOV_OK)
        return;
    KovPieceAccess* piece = (KovPieceAccess*)object;
    if (piece->vtbl->Evaluate(piece, script, &ignored, 0, 0, 0) == KOV_OK) {
        KovValues* values = 0;
        if (callback->vtbl->QueryInterface(callback, &IID_KovValues, (void**)&values) == KOV_OK) {
            /* The value is released only after an evaluation that succeeded, as "ignored" is not
               filled in before. */
            values->vtbl->ValueRelease(values, &ignored);
            values->vtbl->Release(values);
        }
    }
    piece->vtbl->Release(piece);
}

/* As an asset may that reads the piece as it writes. */
static void evaluateWriteScript(KovCallback* callback) { evaluateScript(callback, spriteState.writeScript); }

static KovResult assetWriteMedia(KovAsset* self, KovStream* stream) {
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    uint32_t done = 0;
    /* Comes before the script, so a write made to fail leaves the script for the next one. */
    if (spriteState.failMediaWrite) return failure(spriteState.failMediaWrite);
    evaluateWriteScript(dot->header.callback);
    /* The bytes go out without a terminator; assetReadMedia adds one of its own. */
    return stream->vtbl->Write(stream, dot->label, (uint32_t)dot->labelLength, &done);
}

/* The label runs to the end of the stream, however long the host said it was. */
static KovResult assetReadMedia(KovAsset* self, KovStream* stream) {
    FAIL_AT(SLOT_READ_MEDIA);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    uint32_t done = 0;
    KovResult result = stream->vtbl->Read(stream, dot->label, MEDIA_MAX - 1, &done);
    /* More is asked for than a label usually has, so reaching the end of the stream is the normal
       case and not an error. What lies beyond 4095 bytes is not read. */
    if (result != KOV_OK && result != KOV_E_STREAM_END) return result;
    dot->labelLength = (int32_t)done;
    dot->label[done] = 0;
    dot->hasMedia = 1;
    spriteState.mediaReads++;
    return KOV_OK;
}

static KovResult assetFreeMedia(KovAsset* self) {
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* Only the flag and the length are reset, so readers of the label must ask hasMedia first. */
    dot->hasMedia = 0;
    dot->labelLength = 0;
    spriteState.mediaFrees++;
    return KOV_OK;
}

static KovResult assetMediaSize(KovAsset* self, int32_t* size) {
    /* The answer is -1 when a test wants media of unknown size, and 0 without media. The method
       fills two neighbouring places of assetMethods. */
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    *size = spriteState.unsizedMedia ? -1 : dot->hasMedia ? dot->labelLength : 0;
    return KOV_OK;
}

static int32_t propertyLength(void) {
    /* propertyBytes below 0 means no properties at all, 0 the usual three integers of 12 bytes,
       and more than 0 a length that the test chose. assetPropsSize and assetWriteProps both go by
       this, so the size told matches what is written for lengths from 12 up. */
    if (spriteState.propertyBytes < 0) return 0;
    return spriteState.propertyBytes ? spriteState.propertyBytes : (int32_t)(3 * sizeof(int32_t));
}

static KovResult assetWriteProps(KovAsset* self, KovStream* stream) {
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* This order is the stored form, and assetReadProps must read the same. Play rate, play count
       and colour depth are not stored. */
    int32_t fields[3] = {dot->radius, dot->color, dot->direct};
    uint32_t done = 0;
    if (spriteState.failPropertyWrite) return failure(spriteState.failPropertyWrite);
    if (propertyLength() == 0) return KOV_OK;
    KovResult result = stream->vtbl->Write(stream, fields, sizeof fields, &done);
    /* Fills up to the length announced: for 3000 bytes the rest is 2988, written as zeros in parts
       of 1024, 1024 and 940. */
    int32_t rest = propertyLength() - (int32_t)sizeof fields;
    while (result == KOV_OK && rest > 0) {
        static const char zeros[1024];
        uint32_t part = rest > (int32_t)sizeof zeros ? (uint32_t)sizeof zeros : (uint32_t)rest;
        result = stream->vtbl->Write(stream, zeros, part, &done);
        rest -= (int32_t)part;
    }
    return result;
}

static KovResult assetReadProps(KovAsset* self, KovStream* stream) {
    FAIL_AT(SLOT_READ_PROPS);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* Read into locals first, so that a failed or short read, or a radius below 1, leaves the dot
       as it was. */
    int32_t fields[3] = {0};
    uint32_t done = 0;
    KovResult result = stream->vtbl->Read(stream, fields, sizeof fields, &done);
    if (result != KOV_OK) return result;
    /* Zeros that a write added after the three fields are not read here. */
    if (done != sizeof fields || fields[0] < 1) return KOV_E_STREAM_IO;
    dot->radius = fields[0];
    dot->color = fields[1];
    dot->direct = fields[2];
    return KOV_OK;
}

static KovResult assetNothing(KovAsset* self) {
    (void)self;
    return KOV_OK;
}

static KovResult assetPropsSize(KovAsset* self, int32_t* size) {
    (void)self;
    *size = propertyLength();
    return KOV_OK;
}

/* With a saved run the asset keeps its label, and takes it back as its media when the run resumes. */
KIT_FORWARDING_UNKNOWN(persist, Dot, persist, KovPersist)

static KovResult persistSize(KovPersist* self, int32_t* size) {
    /* A saved run uses the asset's own media methods, so a size of -1 is passed on here too. */
    return assetMediaSize(&KIT_INSTANCE(Dot, persist, self)->asset, size);
}

static KovResult persistWrite(KovPersist* self, KovStream* stream) {
    /* The switch that makes media writes fail, and the script run at a write, thus work for a
       saved run as well. */
    return assetWriteMedia(&KIT_INSTANCE(Dot, persist, self)->asset, stream);
}

static KovResult persistRead(KovPersist* self, KovStream* stream) {
    spriteState.persistReads++;
    /* Also counts in mediaReads, and fails when the test fails the slot for reading media. */
    return assetReadMedia(&KIT_INSTANCE(Dot, persist, self)->asset, stream);
}

static const KovPersistVtbl persistMethods = {persistQuery, persistAddRef, persistRelease,
                                              persistSize,  persistWrite,  persistRead};

/* Its sprites send "clicked" with the point of a mouse-up. Only the asset of an icon, which has the host's
 * callback, names its events: a new instance of the class names none. The asset itself sends nothing. */
KIT_FORWARDING_UNKNOWN(sender, Dot, sender, KovEventSender)

static KovResult senderTable(KovEventSender* self, char* buffer, int32_t size) {
    (void)self;
    /* The buffer is touched only if it has room for the terminator. */
    if (size > 0) buffer[0] = 0;
    return KOV_OK;
}

static KovResult senderSpriteTable(KovEventSender* self, char* buffer, int32_t size) {
    const Dot* dot = KIT_INSTANCE(Dot, sender, self);
    /* The callback object is what sets the asset of an icon apart from a bare instance. */
    if (dot->changes)
        snprintf(buffer, (size_t)size, "clicked integer v, integer h -- the dot was clicked\n/hidden\n");
    else if (size > 0)
        buffer[0] = 0;
    return KOV_OK;
}

static KovResult senderName(KovEventSender* self, char* buffer, int32_t size) {
    (void)self;
    snprintf(buffer, (size_t)size, "ProbeDot");
    return KOV_OK;
}

static KovResult senderReply(KovEventSender* self, KovSymbol event, const KovValue* reply, int32_t reference) {
    (void)self, (void)event, (void)reply, (void)reference;
    spriteState.replies++;
    return KOV_OK;
}

static const KovEventSenderVtbl senderMethods = {senderQuery,       senderAddRef, senderRelease, senderTable,
                                                 senderSpriteTable, senderName,   senderReply};

static void postClicked(Sprite* sprite, const KovSpriteEventRecord* event) {
    KovValues* values = valuesOf(sprite->dot);
    void* object = 0;
    KovSymbol clicked = 0;
    KovValue args[2];
    if (!values || !sprite->host) return;
    if (sprite->host->vtbl->QueryInterface(sprite->host, &IID_KovSpriteEvents, &object) == KOV_OK) {
        KovSpriteEvents* events = (KovSpriteEvents*)object;
        values->vtbl->SymbolFromName(values, "clicked", &clicked);
        /* The vertical part comes first, in the order that senderSpriteTable declares for the
           event. */
        values->vtbl->ValueFromInt(values, event->mouseV, &args[0]);
        values->vtbl->ValueFromInt(values, event->mouseH, &args[1]);
        /* Posted through the sprite's own host, not the asset's; the result is kept for the test
           to look at. */
        spriteState.lastPost = events->vtbl->PostEvent(events, clicked, 2, args);
        spriteState.posts++;
        events->vtbl->Release(events);
    }
    values->vtbl->Release(values);
}

/* The sprite instance. */
static KovResult spriteQuery(KovSpriteInstance* self, const KovGuid* iid, void** out) {
    (void)iid;
    self->vtbl->AddRef(self);
    *out = self;
    return KOV_OK;
}
static int32_t spriteAddRef(KovSpriteInstance* self) { return ++((Sprite*)self)->refs; }
static int32_t spriteRelease(KovSpriteInstance* self) {
    Sprite* sprite = (Sprite*)self;
    int32_t left = --sprite->refs;
    if (left == 0) {
        /* The last reference went while this sprite's event script was running. Clearing the
           pointer lets no one find the freed sprite through it. */
        if (sprite == tellingSprite) {
            spriteState.freedInEvent++;
            tellingSprite = 0;
        }
        /* Fetched while the sprite still exists, because it is needed after the free. */
        KovUnknown* owner = (KovUnknown*)&sprite->dot->header;
        if (sprite->host) sprite->host->vtbl->Release(sprite->host);
        if (newestSprite == sprite) newestSprite = 0;
        spriteState.instances--;
        free(sprite);
        /* Comes last: this may be the last reference to the Dot, and nothing of either object is
           used after it. */
        owner->vtbl->Release(owner);
    }
    return left;
}
/* As a careless plug-in might, the dot calls its asset's host from inside what that host sends it. */
static void reenter(Dot* dot, int broadcast) {
    KovAssetChanges* changes = 0;
    /* The test's limit ends the recursion. A notice to all instances comes back through
       spriteBroadcast to this function, which would otherwise go on without end. */
    if (spriteState.reentries >= spriteState.reenters || !dot->changes) return;
    if (dot->changes->vtbl->QueryInterface(dot->changes, &IID_KovAssetChanges, (void**)&changes) != KOV_OK) return;
    /* Raised before the call, so that a nested arrival already sees it; with a limit of 1, the
       nested one returns at once. */
    spriteState.reentries++;
    spriteState.lastReentry = broadcast ? changes->vtbl->NotifyInstances(changes, 1, 2)
                                        : changes->vtbl->AddChangeFlags(changes, KOV_ASSET_CHANGED_PROPERTIES);
    changes->vtbl->Release(changes);
}

static KovResult spriteBroadcast(KovSpriteInstance* self, int32_t a, int32_t b) {
    spriteState.broadcasts++;
    spriteState.lastBroadcast[0] = a;
    spriteState.lastBroadcast[1] = b;
    /* Logged first, so a nested broadcast overwrites lastBroadcast with its own numbers, 1 and 2. */
    reenter(((Sprite*)self)->dot, 1);
    return KOV_OK;
}
static KovResult spriteHitTest(KovSpriteInstance* self, const KovSpriteDrawInfo* info, int32_t v, int32_t h,
                               int32_t* hit) {
    /* In 64 bits, and in doubles for the squares: a restored sprite may lie anywhere. */
    const int64_t cy = ((int64_t)info->dest.top + info->dest.bottom) / 2;
    const int64_t cx = ((int64_t)info->dest.left + info->dest.right) / 2;
    /* The radius comes from the width alone. For top 10, left 20, bottom 50, right 60 the centre
       is 30, 40 and r is 20: the point v 30, h 60 is hit, since 400 <= 400, and h 61 is not. */
    const double r = (double)(((int64_t)info->dest.right - info->dest.left) / 2);
    const double dy = (double)(v - cy), dx = (double)(h - cx);
    (void)self;
    spriteState.hitTests++;
    *hit = dy * dy + dx * dx <= r * r;
    return KOV_OK;
}
/* Media that are not loaded yet are asked of the host, as a plug-in that draws them must. */
static void loadMediaForDrawing(Dot* dot) {
    void* changes = 0;
    /* Nothing to do when the media are there, and nobody to ask without a host. The caller looks
       at hasMedia again afterwards, as the request may bring no media. */
    if (dot->hasMedia || !dot->changes ||
        dot->changes->vtbl->QueryInterface(dot->changes, &IID_KovAssetChanges2, &changes) != KOV_OK)
        return;
    ((KovAssetChanges2*)changes)->vtbl->ReloadMedia((KovAssetChanges2*)changes);
    ((KovAssetChanges2*)changes)->vtbl->Release((KovAssetChanges2*)changes);
}

/* The colour that the dot paints; with spriteState.showsMedia its media's, none without media. */
static int dotColour(Dot* dot, uint32_t* colour) {
    *colour = (uint32_t)dot->color;
    if (!spriteState.showsMedia) return 1;
    loadMediaForDrawing(dot);
    if (!dot->hasMedia) return 0;
    /* Only a label of the form "#FF0000", seven characters with the sign, gives the colour, here
       0xFF0000; with another label the colour property stays. */
    if (dot->labelLength == 7 && dot->label[0] == '#') *colour = (uint32_t)strtoul(dot->label + 1, 0, 16);
    return 1;
}

/* Paints the dot in its colour into the rectangle through a DIB of its own; white around it stays
 * transparent. */
static void paintDot(Dot* dot, KovGraphics* context, const KovRect* dest) {
    int32_t width = dest->right - dest->left, height = dest->bottom - dest->top, y, x;
    KovBitmapInfo header;
    KovGraphicsSurface surface;
    KovGraphicsSetup* setup = 0;
    KovGraphics* source = 0;
    uint32_t* pixels;
    uint32_t colour;
    /* In the order top, left, bottom, right: the whole of the dot's own bitmap. */
    KovRect from = {0, 0, height, width};
    KovCallback* callback = dot->header.callback;
    /* An empty rectangle ends here, before the size of the buffer is worked out, and so does a dot
       that has no colour to show. */
    if (!context || width <= 0 || height <= 0 || !dotColour(dot, &colour)) return;
    pixels = (uint32_t*)malloc(sizeof(uint32_t) * (size_t)width * (size_t)height);
    if (!pixels) return;
    for (y = 0; y < height; ++y)
        for (x = 0; x < width; ++x) {
            /* Measured in half pixels between the pixel's centre and the middle of the bitmap. At
               4 by 4, the corner has dx and dy of -3, and 18 > 16 leaves it white; its neighbour
               has -1 and -3, and 10 <= 16 paints it. */
            int32_t dx = 2 * x + 1 - width, dy = 2 * y + 1 - height;
            pixels[y * width + x] = dx * dx + dy * dy <= width * width ? colour : 0xFFFFFFu;
        }
    memset(&header, 0, sizeof header);
    header.size = 40;
    header.width = width;
    /* A negative height makes the DIB run from top to bottom, matching the order in which the
       pixels were filled. */
    header.height = -height;
    header.planes = 1;
    header.bitCount = 32;
    memset(&surface, 0, sizeof surface);
    surface.kind = KOV_SURFACE_DIB;
    /* The surface holds the addresses of the local header and the pixels, so both must last until
       the drawing objects are released. */
    surface.object = (intptr_t)&header;
    surface.bits = (intptr_t)pixels;
    /* Each step needs the one before, and the chain stops at the first that fails; "painted"
       counts only dots that reached the host's context. */
    if (callback->vtbl->CreateInstance(callback, &CLSID_KovDrawContext, &IID_KovGraphicsSetup, (void**)&setup) ==
            KOV_OK &&
        setup->vtbl->SetSurface(setup, &surface, 0, 0) == KOV_OK &&
        setup->vtbl->QueryInterface(setup, &IID_KovGraphics, (void**)&source) == KOV_OK &&
        context->vtbl->CopyPixels(context, dest, source, &from, KOV_INK_TRANSPARENT, 0, 0) == KOV_OK)
        spriteState.painted++;
    /* The pointers start at 0, so what the chain did get is released wherever it stopped, and the
       pixels go only after it. */
    if (source) source->vtbl->Release(source);
    if (setup) setup->vtbl->Release(setup);
    free(pixels);
}

static KovResult spriteDraw(KovSpriteInstance* self, const KovSpriteDrawInfo* info, const KovSpriteEventMode* mode,
                            KovGraphics* context) {
    Sprite* sprite = (Sprite*)self;
    /* The mode may be missing, as may the source further down; the log then keeps the earlier one. */
    if (mode) spriteState.lastDrawMode = *mode;
    spriteState.draws++;
    spriteState.lastDraw = info->dest;
    if (info->source) spriteState.lastSource = *info->source;
    spriteState.lastInk = info->ink;
    spriteState.lastTarget = info->target;
    spriteState.lastFlags = info->flags;
    /* Kept even if the test makes this draw fail, so a later draw event has its rectangle. */
    sprite->lastDest = info->dest;
    if (spriteState.failsDraw) return KOV_E_WRONG_STATE;
    paintDot(sprite->dot, context, &info->dest);
    return KOV_OK;
}
static KovResult spriteEvent(KovSpriteInstance* self, const KovSpriteEventRecord* event,
                             const KovSpriteEventMode* mode, int32_t* result) {
    Sprite* sprite = (Sprite*)self;
    (void)mode;
    /* Before the first spriteDraw the rectangle is still all zero from calloc, and paintDot paints
       nothing into it. */
    if (event->kind == KOV_SPRITE_EVENT_DRAW && event->context) {
        spriteState.idleDraws++;
        paintDot(sprite->dot, (KovGraphics*)event->context, &sprite->lastDest);
    }
    /* Only the first SPRITE_LOG_SIZE kinds are stored, while the count goes on beyond them. */
    if (spriteState.events < SPRITE_LOG_SIZE) spriteState.eventKinds[spriteState.events] = event->kind;
    spriteState.events++;
    spriteState.lastMouse[0] = event->mouseV;
    spriteState.lastMouse[1] = event->mouseH;
    spriteState.lastCharacter = event->character;
    spriteState.lastModifiers = event->modifiers;
    spriteState.lastKeyCode = event->keyCode;
    if (event->kind == KOV_SPRITE_MOUSE_UP) postClicked((Sprite*)self, event);
    if (spriteState.eventScript[0]) {
        /* What the script does may let the sprite go; it is not touched again after. */
        tellingSprite = sprite;
        /* While this runs, tellingSprite lets spriteRelease notice that the script freed the very
           sprite that is handling the event. */
        evaluateScript(sprite->dot->header.callback, spriteState.eventScript);
        tellingSprite = 0;
    }
    if (event->kind == KOV_SPRITE_EVENT_ASSET_CHANGED) reenter(sprite->dot, 0);
    *result = spriteState.leavesPresses && event->kind == KOV_SPRITE_MOUSE_DOWN ? 0 : 1;
    /* An optional routine of the test, called after the rest of the event has been logged. */
    if (event->kind == KOV_SPRITE_DELETED && spriteState.toldGoing) spriteState.toldGoing();
    return KOV_OK;
}

/* A sprite's properties are its dot's; its method "pulse" answers the number of arguments it was given, and
 * "echo", as a careless plug-in might, its first argument itself, the host's value, not a duplicate of it. */
static KovResult spriteGet(KovSpriteInstance* self, KovSymbol name, KovValue* out) {
    Sprite* sprite = (Sprite*)self;
    /* Goes through the asset's method, so a test that fails the asset's slot fails this as well. */
    return assetGet(&sprite->dot->asset, name, out);
}
static KovResult spriteSet(KovSpriteInstance* self, KovSymbol name, const KovValue* value) {
    Sprite* sprite = (Sprite*)self;
    /* Changes the Dot, and with it all the sprites made from it. */
    return assetSet(&sprite->dot->asset, name, value);
}
static KovResult spriteCall(KovSpriteInstance* self, KovSymbol method, int32_t count, KovValue* args,
                            KovValue* out) {
    Sprite* sprite = (Sprite*)self;
    KovValues* values = valuesOf(sprite->dot);
    char text[32] = {0};
    KovResult result = KOV_E_NO_SUCH_KEY;
    if (!values) return KOV_E_WRONG_STATE;
    if (values->vtbl->SymbolName(values, method, text, sizeof text) != KOV_OK) {
        values->vtbl->Release(values);
        return result;
    }
    if (strcmp(text, "pulse") == 0) {
        out->type = KOV_VALUE_INTEGER;
        /* The count is answered as it came, including the entry before the first argument. */
        out->payload = count;
        result = KOV_OK;
    } else if (strcmp(text, "echo") == 0 && count >= 2) {
        *out = args[1];
        result = KOV_OK;
    }
    values->vtbl->Release(values);
    return result;
}
static KovResult spriteSetHost(KovSpriteInstance* self, KovSpriteHost* host) {
    Sprite* sprite = (Sprite*)self;
    /* Only a new host is refused. Null is still accepted, so that a host already held can be let
       go. */
    if (spriteState.refusesHost && host) return KOV_E_WRONG_STATE;
    /* Counted before the old one is released, for the same reason as in assetSetCallback. */
    if (host) host->vtbl->AddRef(host);
    if (sprite->host) sprite->host->vtbl->Release(sprite->host);
    sprite->host = host;
    spriteState.hosted = host != 0;
    return KOV_OK;
}
/* The drawing into the host's image or the answer of wishes under way, for spriteState.nestedCalls. */
static int32_t callsUnderWay;

/* With spriteState.asksHostWithin of `which`, asks the host as the test wants, while a call is under way. */
static void askHostWithin(Sprite* sprite, int32_t which) {
    /* Being here while a request to the host is still running means that the host called back into
       a sprite from within it. */
    if (callsUnderWay > 0) spriteState.nestedCalls++;
    if (spriteState.asksHostWithin != which || spriteState.reentries >= spriteState.reenters || !sprite->host)
        return;
    /* Shares its counter and limit with "reenter", and raises it before the call, so nested
       arrivals come to an end. */
    spriteState.reentries++;
    callsUnderWay++;
    /* From drawing, 1, it asks for a redraw, and from telling the wishes, 2, for an update. */
    spriteState.lastReentry = which == 1 ? sprite->host->vtbl->Redraw(sprite->host)
                                         : sprite->host->vtbl->Update(sprite->host);
    callsUnderWay--;
}

static KovResult spriteCaps(KovSpriteInstance* self, KovSpriteCaps* out) {
    askHostWithin((Sprite*)self, 2);
    evaluateScript(((Sprite*)self)->dot->header.callback, spriteState.callScript);
    /* What is not set below is told as 0, including the targets after the first. */
    memset(out, 0, sizeof *out);
    /* A test that leaves "wants" at 0 gets all four wishes: mouse, keys, life and steps. */
    out->wants = spriteState.wants ? spriteState.wants
                                   : KOV_SPRITE_WANTS_MOUSE | KOV_SPRITE_WANTS_KEYS | KOV_SPRITE_WANTS_LIFE |
                                         KOV_SPRITE_WANTS_STEPS;
    out->noSteps = spriteState.noSteps;
    out->targets[0] = spriteState.target;
    return KOV_OK;
}
/* The image passes on what the sprite invalidates: the whole dot. */
static KovResult spriteDrawInto(KovSpriteInstance* self, KovUnknown* image, const KovSpriteDrawInfo* info) {
    KovInvalidate* invalidate = 0;
    askHostWithin((Sprite*)self, 1);
    evaluateScript(((Sprite*)self)->dot->header.callback, spriteState.callScript);
    spriteState.imageDraws++;
    /* Leaves before anything is invalidated, so the image hears of no change although the call
       succeeds. */
    if (spriteState.quietImage) return KOV_OK;
    if (!image || image->vtbl->QueryInterface(image, &IID_KovInvalidate, (void**)&invalidate) != KOV_OK)
        return KOV_E_BAD_ARGUMENT;
    invalidate->vtbl->Invalidate(invalidate, &info->dest);
    invalidate->vtbl->Release(invalidate);
    return KOV_OK;
}

/* Hands out a counted reference that the caller releases; null when no dot lives, it has no host
   object, or that object has no icon interface. */
KIT_EXPORT KovAssetIcon* spriteAssetIcon(void) {
    void* icon = 0;
    if (!newestDot || !newestDot->changes ||
        newestDot->changes->vtbl->QueryInterface(newestDot->changes, &IID_KovAssetIcon, &icon) != KOV_OK)
        return 0;
    return (KovAssetIcon*)icon;
}

static KovAssetMediaLink* mediaLinkOf(Dot* dot) {
    void* link = 0;
    /* Accepts a null dot, which spares the exported callers a check of newestDot. */
    if (!dot || !dot->changes || dot->changes->vtbl->QueryInterface(dot->changes, &IID_KovAssetMediaLink, &link) != KOV_OK)
        return 0;
    return (KovAssetMediaLink*)link;
}

KIT_EXPORT KovAssetMediaLink* spriteMediaLink(void) { return mediaLinkOf(newestDot); }

/* A file specification of its own, as a plug-in makes one to hand to the host. */
typedef struct DotFileSpec {
    /* Must stay first, since the methods cast the interface pointer to a DotFileSpec. */
    KovFileSpec spec;
    int32_t kind;
    char text[2 * KOV_FILE_SPEC_MAX_TEXT];
} DotFileSpec;

static KovResult fileSpecQuery(KovFileSpec* self, const KovGuid* iid, void** out) {
    (void)self, (void)iid;
    *out = 0;
    return KOV_E_NO_INTERFACE;
}
/* Serves as both AddRef and Release. These objects live on their user's stack and are freed by no
   count, so the host must be done with one when the call it was passed to returns. */
static int32_t fileSpecCount(KovFileSpec* self) {
    (void)self;
    return 1;
}
static KovResult fileSpecSetText(KovFileSpec* self, const char* text, int32_t kind, intptr_t a, intptr_t b) {
    DotFileSpec* spec = (DotFileSpec*)self;
    (void)a, (void)b;
    /* A text that does not fit with its terminator is refused whole rather than cut. */
    if (strlen(text) >= sizeof spec->text) return KOV_E_BAD_ARGUMENT;
    strcpy(spec->text, text);
    spec->kind = kind;
    return KOV_OK;
}
static int32_t fileSpecTextLength(KovFileSpec* self) { return (int32_t)strlen(((DotFileSpec*)self)->text); }
static KovResult fileSpecGetText(KovFileSpec* self, char* buffer, int32_t size) {
    const char* text = ((DotFileSpec*)self)->text;
    if (size <= 0) return KOV_E_BAD_ARGUMENT;
    snprintf(buffer, (size_t)size, "%s", text);
    return KOV_OK;
}
static const KovFileSpecVtbl kFileSpecMethods = {fileSpecQuery,   fileSpecCount,      fileSpecCount,  fileSpecSetText,
                                                 {0},             fileSpecTextLength, fileSpecGetText};

static void fileSpecInit(DotFileSpec* spec, const char* text) {
    memset(spec, 0, sizeof *spec);
    spec->spec.vtbl = &kFileSpecMethods;
    spec->kind = KOV_FILE_SPEC_PATH;
    snprintf(spec->text, sizeof spec->text, "%s", text);
}

/* Links the dot's media to the file or URL and has the host read them from there. */
static KovResult linkDotMedia(Dot* dot, const char* path) {
    DotFileSpec spec;
    KovAssetMediaLink* link = mediaLinkOf(dot);
    void* changes = 0;
    KovResult result;
    /* Covers a dot that is missing, has no host object, or whose host object offers no media link. */
    if (!link) return KOV_E_WRONG_STATE;
    fileSpecInit(&spec, path);
    result = link->vtbl->SetLinkedFile(link, &spec.spec);
    /* The file is set before the link is switched on, and the media are reloaded last, so the host
       finds the new source when it reads. A step that fails keeps the later ones from running, and
       its result is answered. */
    if (result == KOV_OK) result = link->vtbl->SetLinked(link, 1);
    if (result == KOV_OK)
        result = dot->changes->vtbl->QueryInterface(dot->changes, &IID_KovAssetChanges2, &changes);
    if (result == KOV_OK) {
        KovAssetChanges2* reload = (KovAssetChanges2*)changes;
        result = reload->vtbl->ReloadMedia(reload);
        reload->vtbl->Release(reload);
    }
    link->vtbl->Release(link);
    return result;
}

KIT_EXPORT KovResult spriteLinkFile(const char* path) { return linkDotMedia(newestDot, path); }

KIT_EXPORT KovResult spriteLinkedFile(char* buffer, int32_t size, int32_t* kind) {
    DotFileSpec linked, copy;
    KovAssetMediaLink* link = spriteMediaLink();
    KovResult result;
    if (!link) return KOV_E_WRONG_STATE;
    /* Both need a method table before the host sees them, as it fills them in through
       fileSpecSetText. */
    fileSpecInit(&linked, "");
    fileSpecInit(&copy, "");
    result = link->vtbl->GetLinkedFile(link, &linked.spec);
    if (result == KOV_OK) result = link->vtbl->CopyFileSpec(link, &linked.spec, 0, &copy.spec);
    if (result == KOV_OK) {
        /* The text is taken from the copy and the kind from the first one, so both of the host's
           calls must have worked for the answer to be right. */
        snprintf(buffer, (size_t)size, "%s", copy.text);
        *kind = linked.kind;
    }
    link->vtbl->Release(link);
    return result;
}

KIT_EXPORT KovResult spriteAskHost(int32_t update) {
    /* With no sprite alive, or one whose host was taken away, there is nobody to ask. */
    KovSpriteHost* host = newestSprite ? newestSprite->host : 0;
    if (!host) return KOV_E_WRONG_STATE;
    return update ? host->vtbl->Update(host) : host->vtbl->Redraw(host);
}

/* The order is that of the interface's slots; the initialisers carry no names, so a moved entry
   would send the host to another method. */
static const KovSpriteInstanceVtbl spriteMethods = {
    spriteQuery,   spriteAddRef,    spriteRelease, spriteGet, spriteSet, spriteCall, spriteSetHost,
    spriteBroadcast, spriteCaps,    spriteDrawInto, spriteHitTest, spriteDraw,   spriteEvent,
};

static KovResult assetNewSprite(KovAsset* self, KovUnknown** out) {
    FAIL_AT(SLOT_NEW_SPRITE);
    static KovUnknown damaged; /* its method table leads nowhere */
    /* Answers success with an object without methods, and counts no instance for it. */
    if (spriteState.damagedSprite) {
        *out = &damaged;
        return KOV_OK;
    }
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* Zeroed memory gives a sprite without a host and with an empty last rectangle. */
    Sprite* sprite = (Sprite*)calloc(1, sizeof *sprite);
    KovUnknown* owner = (KovUnknown*)&dot->header;
    if (!sprite) return KOV_E_OUT_OF_MEMORY;
    sprite->face.vtbl = &spriteMethods;
    /* The one reference that goes to the caller. */
    sprite->refs = 1;
    sprite->dot = dot;
    newestSprite = sprite;
    /* Paired with the release of the owner in spriteRelease. */
    owner->vtbl->AddRef(owner);
    spriteState.instances++;
    *out = (KovUnknown*)sprite;
    return KOV_OK;
}

/* The editor doubles the radius. */
static KovResult assetEditor(KovAsset* self, int32_t* changed) {
    FAIL_AT(SLOT_EDITOR);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    spriteState.editorRuns++;
    /* With editorKeeps the editor runs but reports no change, as when an author closes it without
       editing. */
    if (!spriteState.editorKeeps) dot->radius *= 2;
    *changed = spriteState.editorKeeps ? 0 : KOV_ASSET_CHANGED_PROPERTIES;
    return KOV_OK;
}

/* Its options add 10 to the radius, and take the direct drawing that the host gave them; ending without
 * the changes puts the radius back. */
static KovResult assetOptions(KovAsset* self) {
    FAIL_AT(SLOT_BEGIN_EDIT);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    spriteState.optionRuns++;
    spriteState.directAtOptions = dot->direct;
    /* Noted before the 10 is added: a radius of 20 becomes 30, and goes back to 20 if the edit
       ends without its changes. */
    dot->radiusBeforeOptions = dot->radius;
    dot->radius += 10;
    return KOV_OK;
}

static KovResult assetEndEdit(KovAsset* self, int32_t commit, int32_t* changed) {
    FAIL_AT(SLOT_END_EDIT);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* The 0 test lets an end without a begin pass without changing the radius. */
    if (!commit && dot->radiusBeforeOptions) dot->radius = dot->radiusBeforeOptions;
    dot->radiusBeforeOptions = 0;
    *changed = commit ? KOV_ASSET_CHANGED_PROPERTIES : 0;
    return KOV_OK;
}

static KovResult assetAbout(KovAsset* self) {
    (void)self;
    spriteState.aboutRuns++;
    return KOV_OK;
}

static KovResult assetThumbnail(KovAsset* self, KovGraphics* context, const KovRect* rect) {
    FAIL_AT(SLOT_THUMBNAIL);
    Dot* dot = KIT_INSTANCE(Dot, asset, self);
    /* The dot takes the largest square in the middle of the rectangle: one 100 wide and 40 high
       gives a side of 40, from left 30 to right 70. */
    int32_t side = rect->right - rect->left < rect->bottom - rect->top ? rect->right - rect->left
                                                                        : rect->bottom - rect->top;
    KovRect square;
    square.top = (rect->top + rect->bottom - side) / 2;
    square.left = (rect->left + rect->right - side) / 2;
    square.bottom = square.top + side;
    square.right = square.left + side;
    spriteState.draws++;
    paintDot(dot, context, &square);
    return KOV_OK;
}

/* Positions here are what the SLOT_ numbers count. */
static const KovAssetVtbl assetMethods = {
    assetQuery,      assetAddRef,     assetRelease,    assetGet,       assetSet,         assetCall,
    assetSetCallback, assetReserved,  assetRect,       assetNewMedia,  assetWriteMedia,  assetReadMedia,
    assetFreeMedia,  assetMediaSize,  assetMediaSize,  assetWriteProps, assetReadProps,  assetNothing,
    assetNothing,    assetPropsSize,  assetNewSprite,  assetEditor,    assetOptions,     assetEndEdit,
    assetAbout,      assetThumbnail,
};

/* A sender's table that holds the routines of every interface and nothing more. */
static const KovEventSenderVtbl shortSenderMethods = {senderQuery, senderAddRef, senderRelease};

/* An asset's table that holds the routines of every interface and nothing more. */
static const KovAssetVtbl shortAssetMethods = {assetQuery, assetAddRef, assetRelease};

/* Prepares the instance before any interface is handed out. It sets the fields one by one, so a
   new field of the Dot needs its start value here. */
static KovResult dotInit(KovInstance* instance) {
    Dot* dot = (Dot*)instance;
    dot->registrar.vtbl = &registrarMethods;
    /* The switches are read once, when the dot is made; changing them later affects only new dots. */
    dot->asset.vtbl = spriteState.damagedAsset ? &shortAssetMethods : &assetMethods;
    dot->sender.vtbl = spriteState.shortSender ? &shortSenderMethods : &senderMethods;
    dot->persist.vtbl = &persistMethods;
    /* Must be null at the start, because assetSetCallback releases whatever it finds here. */
    dot->changes = 0;
    dot->hasMedia = 0;
    dot->radius = DEFAULT_RADIUS;
    dot->color = DEFAULT_COLOR;
    dot->direct = 0;
    dot->playRate = NORMAL_RATE;
    dot->playCount = 1;
    dot->colorDepth = COLOR_DEPTH;
    dot->radiusBeforeOptions = 0;
    dot->labelLength = 0;
    newestDot = dot;
    spriteState.assets++;
    return KOV_OK;
}

static void dotTerm(KovInstance* instance) {
    Dot* dot = (Dot*)instance;
    /* Gives back what the Dot holds but does not free the Dot itself. */
    if (dot->changes) dot->changes->vtbl->Release(dot->changes);
    dot->changes = 0;
    if (newestDot == dot) newestDot = 0;
    spriteState.assets--;
}

KIT_EXPORT KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                                     KovInstanceTerm* term) {
    /* The host learns from this how large an instance is and which routines begin and end it; the
       module has just this one class. */
    if (!kitSame(classId, &kDotClass)) return KOV_E_UNKNOWN_CLASS;
    *size = (int32_t)sizeof(Dot);
    *init = dotInit;
    *term = dotTerm;
    return KOV_OK;
}

KIT_NO_CLASS_OBJECTS

KIT_EXPORT KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid,
                                     void** out) {
    Dot* dot = (Dot*)instance;
    (void)classId;
    if (kitSame(iid, &IID_KovRegister)) return kitGive(instance, &dot->registrar, out);
    if (kitSame(iid, &IID_KovAsset)) return kitGive(instance, &dot->asset, out);
    if (kitSame(iid, &IID_KovEventSender)) return kitGive(instance, &dot->sender, out);
    /* A test can hide this interface, and the dot then answers as one that keeps nothing with a
       saved run. */
    if (kitSame(iid, &IID_KovPersist) && !spriteState.noPersist) return kitGive(instance, &dot->persist, out);
    *out = 0;
    return KOV_E_NO_INTERFACE;
}

/* Sprites are counted apart from dots, and either kind still alive holds the module in memory. */
KIT_EXPORT KovResult DllCanUnloadNow(void) { return spriteState.assets || spriteState.instances ? KOV_E_CANNOT_UNLOAD : KOV_OK; }

KIT_EXPORT KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block) {
    /* One row for each interface offered; DllGetInterface should answer the same ones. */
    const KovClassInfo entries[] = {
        {kDotClass, 1, IID_IClassFactory, 1},
        {kDotClass, 1, IID_KovRegister, 1},
        {kDotClass, 1, IID_KovAsset, 1},
        {kDotClass, 1, IID_KovEventSender, 1},
        {kDotClass, 1, IID_KovPersist, 1},
    };
    /* The count follows from the table, so a new row needs no other change here. */
    return kitClassInfo(allocator, entries, sizeof entries / sizeof entries[0], block);
}
