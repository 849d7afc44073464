/* A text importer that plays the script in its file, one host text operation a line, and answers the code
 * the script names. Beside the file it writes "<file>.log", a line for each operation with the host's
 * answer and what came back in the operation's record, and "<file>.packed", the bytes of the last pack, read
 * from the host's block once the script has ended, as a module may read it until it returns.
 *
 *   open | close | insert TEXT | font FACE|- SIZE OTHER | bits N | colour N | background N | spacing N |
 *   align N | left N | right N | indent N | tabs N... | mode N | format N | measure TEXT | style KIND |
 *   apply N | free N | rect TOP LEFT BOTTOM RIGHT | pack FIRST LAST | pageend N | braces | place |
 *   other N (an operation the host does not know) | answer N | context (logs the target, whether a text
 *   is open, the reserved field and the step) |
 *   nowhere OP [A] (operation OP with A, and with its data, and for placing the file its path too, at an
 *   address that leads nowhere) | cut N (inserts N characters of which only three can be read) |
 *   stranger OP (operation OP through a context that the host did not make, which leads nowhere) */
#include <courseloom/importer.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

enum { LINE_SIZE = 1024, PATH_SIZE = 4096, MAX_TABS = 32 };

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(IMPORTER_INTERFACE_VERSION, 0, 1); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    extension[0] = 0;
    if (description && descriptionSize > 0) description[0] = 0;
    if (type != 1) return;
    snprintf(extension, IMPORTER_EXTENSION_SIZE, "%s", "tsc");
    if (description) snprintf(description, (size_t)descriptionSize, "%s", "Text scripts");
}

typedef struct Player {
    ImportContext* context;
    const char* path;
    FILE* log;
    int32_t answer;
    int16_t style; /* the temporary style made last, which "apply" without a number applies */
    ImporterPack pack; /* the last pack */
} Player;

static intptr_t call(Player* player, uint16_t operation, intptr_t a, intptr_t b) {
    return player->context->callback(player->context, operation, a, b);
}

/* A page that can be read and written, then one that cannot be touched: what a damaged module's addresses
 * lead to. */
static char* guarded(void) {
    static char* pages = NULL;
    if (!pages) {
        const size_t page = (size_t)sysconf(_SC_PAGESIZE);
        void* made = mmap(NULL, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (made == MAP_FAILED) abort();
        pages = made;
        mprotect(pages + page, page, PROT_NONE);
    }
    return pages;
}

static char* nowhere(void) { return guarded() + (size_t)sysconf(_SC_PAGESIZE); }

static void writePacked(const char* path, const ImporterPack* pack) {
    char name[PATH_SIZE];
    snprintf(name, sizeof name, "%s.packed", path);
    FILE* file = fopen(name, "wb");
    if (!file) return;
    if (pack->block && pack->size > 0) fwrite(pack->block, 1, (size_t)pack->size, file);
    fclose(file);
}

static void play(Player* player, char* line) {
    char* rest = strchr(line, ' ');
    if (rest) *rest++ = 0;
    const char* word = line;
    const intptr_t value = rest ? strtol(rest, NULL, 10) : 0;
    intptr_t got = 0;
    if (!strcmp(word, "open")) {
        got = call(player, IMPORTER_OPEN_TEXT, 0, 0);
    } else if (!strcmp(word, "close")) {
        got = call(player, IMPORTER_CLOSE_TEXT, 0, 0);
    } else if (!strcmp(word, "insert")) {
        got = call(player, IMPORTER_INSERT, rest ? (intptr_t)strlen(rest) : 0, (intptr_t)rest);
    } else if (!strcmp(word, "font")) {
        char face[64] = {0};
        int size = 0, other = 0;
        if (!rest || sscanf(rest, "%63s %d %d", face, &size, &other) != 3) return;
        const ImporterFont font = {strcmp(face, "-") ? face : NULL, (int16_t)size, (int16_t)other};
        got = call(player, IMPORTER_FONT, 0, (intptr_t)&font);
    } else if (!strcmp(word, "tabs")) {
        int32_t stops[MAX_TABS];
        int count = 0;
        for (char* next = rest; next && *next && count < MAX_TABS;) {
            char* end = NULL;
            stops[count] = (int32_t)strtol(next, &end, 10);
            if (end == next) break;
            ++count;
            next = end;
        }
        got = call(player, IMPORTER_TAB_STOPS, count, (intptr_t)stops);
    } else if (!strcmp(word, "measure")) {
        ImporterMeasure measure = {rest ? rest : "", (int16_t)(rest ? strlen(rest) : 0), -1, -1, -1, -1};
        got = call(player, IMPORTER_MEASURE, 0, (intptr_t)&measure);
        fprintf(player->log, "measure %ld %d %d %d %d\n", (long)got, measure.zero, measure.negativeAscent,
                measure.width, measure.descent);
        return;
    } else if (!strcmp(word, "style")) {
        int16_t number = -1;
        got = call(player, IMPORTER_TEMPORARY_STYLE, value, (intptr_t)&number);
        player->style = number;
        fprintf(player->log, "style %ld %d\n", (long)got, number);
        return;
    } else if (!strcmp(word, "rect")) {
        int32_t rect[4] = {0, 0, 0, 0};
        if (!rest || sscanf(rest, "%d %d %d %d", &rect[0], &rect[1], &rect[2], &rect[3]) != 4) return;
        got = call(player, IMPORTER_TEXT_RECT, 0, (intptr_t)rect);
    } else if (!strcmp(word, "pack")) {
        int first = 0, last = 0;
        if (!rest || sscanf(rest, "%d %d", &first, &last) != 2) return;
        ImporterPack pack = {(int16_t)first, (int16_t)last, NULL, 0};
        got = call(player, IMPORTER_PACK, 0, (intptr_t)&pack);
        player->pack = pack;
        fprintf(player->log, "pack %ld %d\n", (long)got, pack.size);
        return;
    } else if (!strcmp(word, "pageend")) {
        int16_t end = -1;
        got = call(player, IMPORTER_PAGE_END, value, (intptr_t)&end);
        fprintf(player->log, "pageend %ld %d\n", (long)got, end);
        return;
    } else if (!strcmp(word, "context")) {
        const ImportContext* context = player->context;
        fprintf(player->log, "context %ld %d %ld %d\n", (long)context->target, context->text != NULL,
                (long)context->reserved, context->step);
        return;
    } else if (!strcmp(word, "braces")) {
        player->context->bracesAreExpressions = 1;
        return;
    } else if (!strcmp(word, "apply") && !rest) {
        got = call(player, IMPORTER_APPLY_STYLE, player->style, 0);
    } else if (!strcmp(word, "place")) {
        got = call(player, IMPORTER_IMPORT_FILE, (intptr_t)player->path, 0);
    } else if (!strcmp(word, "nowhere")) {
        long operation = 0, a = 0;
        if (!rest || sscanf(rest, "%ld %ld", &operation, &a) < 1) return;
        const intptr_t bad = (intptr_t)nowhere();
        got = call(player, (uint16_t)operation, operation == IMPORTER_IMPORT_FILE ? bad : (intptr_t)a, bad);
        fprintf(player->log, "nowhere %ld %ld\n", operation, (long)got);
        return;
    } else if (!strcmp(word, "cut")) {
        char* three = nowhere() - 3;
        memcpy(three, "abc", 3);
        got = call(player, IMPORTER_INSERT, value, (intptr_t)three);
    } else if (!strcmp(word, "stranger")) {
        got = player->context->callback((ImportContext*)nowhere(), (uint16_t)value, 0, 0);
    } else if (!strcmp(word, "answer")) {
        player->answer = (int32_t)value;
        return;
    } else {
        static const struct { const char* word; uint16_t operation; } plain[] = {
            {"bits", IMPORTER_STYLE_BITS},       {"colour", IMPORTER_TEXT_COLOR},
            {"background", IMPORTER_BACKGROUND}, {"spacing", IMPORTER_LINE_SPACING},
            {"align", IMPORTER_ALIGNMENT},       {"left", IMPORTER_LEFT_MARGIN},
            {"right", IMPORTER_RIGHT_MARGIN},    {"indent", IMPORTER_FIRST_INDENT},
            {"mode", IMPORTER_DRAW_MODE},        {"format", IMPORTER_NUMBER_FORMAT},
            {"apply", IMPORTER_APPLY_STYLE},     {"free", IMPORTER_FREE_STYLE},
        };
        size_t n = 0;
        while (n < sizeof plain / sizeof plain[0] && strcmp(plain[n].word, word)) ++n;
        if (n < sizeof plain / sizeof plain[0]) {
            got = call(player, plain[n].operation, value, 0);
        } else if (!strcmp(word, "other")) {
            got = call(player, (uint16_t)value, 0, 0);
        } else {
            return;
        }
    }
    fprintf(player->log, "%s %ld\n", word, (long)got);
}

EXPORT int32_t ImportFile(const char* path, ImportOutput* output, ImportContext* context) {
    memset(output, 0, sizeof *output);
    FILE* script = fopen(path, "rb");
    if (!script) return IMPORTER_OPEN_FAILED;
    char name[PATH_SIZE];
    snprintf(name, sizeof name, "%s.log", path);
    Player player = {context, path, fopen(name, "w"), IMPORTER_OK, -1, {0, 0, NULL, 0}};
    if (!player.log) {
        fclose(script);
        return IMPORTER_OPEN_FAILED;
    }
    char line[LINE_SIZE];
    while (fgets(line, sizeof line, script)) {
        line[strcspn(line, "\r\n")] = 0;
        play(&player, line);
    }
    fclose(script);
    fclose(player.log);
    writePacked(path, &player.pack);
    return player.answer;
}
