/* A simulated player and overlay for the video host. Each poll of the current frame or of the playing
 * state moves a playing disc by the speed towards its target. No player is attached to Com4: the player
 * opens there but does not answer. The overlay answers no player's question whether it is ready. The driver
 * has a second overlay, "Keyless Overlay", which cannot take a key colour. simulated_player_log() gives the messages
 * received so far, one a line; simulated_player_reset() forgets them and puts the disc back.
 * simulated_player_fail(n) has message n fail, doing nothing, until the next reset; simulated_player_disc(n) has
 * the player tell n as its highest frame, whatever it holds, until the next reset; simulated_player_name(text)
 * has the player's model named by the first 22 bytes of the text, with no end when it is that long, until the
 * next reset. */
#include <stdio.h>
#include <string.h>

#include "courseloom/video_driver.h"

#define LOG_SIZE 16384
#define DISC_FRAMES 5000
#define PLAYER_NAME "Simulated Player"
#define OVERLAY_NAME "Simulated Overlay"
#define KEYLESS_NAME "Keyless Overlay"
#define KEYLESS_MODEL 2

static char playerName[VDO_NAME_SIZE + 1] = PLAYER_NAME;

static struct {
    int32_t frame, target, speed, playing, reverse, opened, silent, failing, highest;
    char log[LOG_SIZE];
} disc = {1, 1, VDO_SPEED_NORMAL, 0, 0, 0, 0, -1, DISC_FRAMES, ""};

/* The instance block that the overlay was opened with. */
static VdoInstance* overlay;

static void note(const char* line) {
    size_t used = strlen(disc.log);
    if (used + strlen(line) + 2 < LOG_SIZE) {
        strcat(disc.log, line);
        strcat(disc.log, "\n");
    }
}

static void notef(const char* format, long a, long b, long c) {
    char line[128];
    snprintf(line, sizeof line, format, a, b, c);
    note(line);
}

static void advance(void) {
    int32_t step = disc.speed;
    if (!disc.playing) return;
    if (disc.reverse) {
        disc.frame = disc.frame - step <= disc.target ? disc.target : disc.frame - step;
    } else {
        disc.frame = disc.frame + step >= disc.target ? disc.target : disc.frame + step;
    }
    if (disc.frame == disc.target) disc.playing = 0;
}

static void setName(VdoModelName* name) {
    if (name->kind == VDO_KIND_PLAYER) {
        /* The whole field, which a name of its size leaves without an end. */
        memcpy(name->name, playerName, VDO_NAME_SIZE);
        return;
    }
    strncpy(name->name, name->model == KEYLESS_MODEL ? KEYLESS_NAME : OVERLAY_NAME, VDO_NAME_SIZE - 1);
    name->name[VDO_NAME_SIZE - 1] = 0;
}

__attribute__((visibility("default"))) const char* simulated_player_log(void) { return disc.log; }

__attribute__((visibility("default"))) void simulated_player_reset(void) {
    disc.frame = disc.target = 1;
    disc.speed = VDO_SPEED_NORMAL;
    disc.playing = disc.reverse = disc.opened = disc.silent = 0;
    disc.failing = -1;
    disc.highest = DISC_FRAMES;
    memset(playerName, 0, sizeof playerName);
    strcpy(playerName, PLAYER_NAME);
    overlay = NULL;
    disc.log[0] = 0;
}

__attribute__((visibility("default"))) void simulated_player_fail(int32_t message) { disc.failing = message; }

__attribute__((visibility("default"))) void simulated_player_disc(int32_t highest) { disc.highest = highest; }

__attribute__((visibility("default"))) void simulated_player_name(const char* name) {
    memset(playerName, 0, sizeof playerName);
    strncpy(playerName, name, VDO_NAME_SIZE);
}

__attribute__((visibility("default"))) int16_t vdo_entry(VdoInstance* instance, int32_t message,
                                                           intptr_t parameter) {
    if (message == disc.failing) return 1;
    switch (message) {
    case VDO_DRIVER_INFO: {
        VdoDriverInfo* info = (VdoDriverInfo*)parameter;
        info->version = VDO_INTERFACE_VERSION;
        info->playerModels = 1;
        info->overlayModels = 2;
        strcpy(info->name, "Simulated");
        return VDO_OK;
    }
    case VDO_MODEL_NAME: setName((VdoModelName*)parameter); return VDO_OK;
    case VDO_PLAYER_CAPS: return VDO_OK;
    case VDO_OPEN:
        note("open");
        note((const char*)parameter);
        disc.opened = 1;
        disc.silent = strcmp((const char*)parameter, "Com4") == 0;
        return VDO_OK;
    case VDO_CLOSE: note("close"); disc.opened = 0; return VDO_OK;
    case VDO_PLAY: {
        const VdoPlay* play = (const VdoPlay*)parameter;
        notef("play %ld normal %ld reverse %ld", play->frame, play->normal, play->reverse);
        disc.target = play->frame;
        disc.reverse = play->reverse;
        if (play->normal) disc.speed = VDO_SPEED_NORMAL;
        disc.playing = disc.frame != disc.target;
        return VDO_OK;
    }
    case VDO_SEARCH: notef("search %ld", (long)parameter, 0, 0); disc.frame = (int32_t)parameter; disc.playing = 0; return VDO_OK;
    case VDO_STEP_FORWARD: note("step forward"); if (disc.frame < DISC_FRAMES) ++disc.frame; return VDO_OK;
    case VDO_STEP_BACK: note("step back"); if (disc.frame > 1) --disc.frame; return VDO_OK;
    case VDO_STILL: note("still"); disc.playing = 0; return VDO_OK;
    case VDO_SPEED: notef("speed %ld", (long)parameter, 0, 0); disc.speed = (int32_t)parameter; return VDO_OK;
    case VDO_VIDEO: notef("video %ld", (long)parameter, 0, 0); return VDO_OK;
    case VDO_FRAME_NUMBERS: notef("frame numbers %ld", (long)parameter, 0, 0); return VDO_OK;
    case VDO_AUDIO: notef("audio %ld", (long)parameter, 0, 0); return VDO_OK;
    case VDO_READY: {
        const int32_t answers = disc.opened && !disc.silent && (instance == NULL || instance != overlay);
        if (parameter) *(int32_t*)parameter = answers;
        return answers ? VDO_OK : 1;
    }
    case VDO_CURRENT_FRAME: advance(); *(int32_t*)parameter = disc.frame; return VDO_OK;
    case VDO_IS_PLAYING: advance(); return (int16_t)disc.playing;
    case VDO_MAX_FRAME: *(int32_t*)parameter = disc.highest; return VDO_OK;
    case VDO_SHOW_TEXT: {
        const VdoText* shown = (const VdoText*)parameter;
        note("text");
        note(shown->text);
        notef("at %ld frame numbers %ld", shown->position, shown->frameNumbers, 0);
        return VDO_OK;
    }
    case VDO_CLEAR_TEXT: note("clear text"); return VDO_OK;
    case VDO_RAW_COMMAND: {
        VdoRawCommand* raw = (VdoRawCommand*)parameter;
        note("raw");
        note(raw->command);
        snprintf(raw->reply, VDO_REPLY_SIZE, "R:%s", raw->command);
        return VDO_OK;
    }
    case VDO_OVERLAY_OPEN: note("overlay open"); overlay = instance; return VDO_OK;
    case VDO_OVERLAY_CLOSE: note("overlay close"); return VDO_OK;
    case VDO_OVERLAY_KEY_CAPS: {
        VdoKeyCaps* caps = (VdoKeyCaps*)parameter;
        if (!instance) note("key caps without an instance");
        caps->canSetKey = caps->model != KEYLESS_MODEL;
        return VDO_OK;
    }
    case VDO_OVERLAY_KEY_COLOR:
        notef("key colour %ld", ((const VdoKeyColor*)parameter)->color, 0, 0);
        return instance && instance->model == KEYLESS_MODEL ? 1 : VDO_OK;
    case VDO_OVERLAY_PLACE: {
        const VdoPlace* place = (const VdoPlace*)parameter;
        notef(place->host ? "place %ld %ld %ld" : "place %ld %ld %ld without its host", place->left, place->top,
              place->right);
        return VDO_OK;
    }
    default: return VDO_OK;
    }
}
