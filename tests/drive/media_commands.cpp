// Media files that scenarios import, made when they are asked for.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "components/hosting.h"
#include "components/tools/plugin_menus.h"
#include "drive/topics.h"
#include "engine/transitions/plugin_transitions.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/drawing/image_codec.h"
#include "platform/drawing/metafile.h"
#include "platform/drawing/printer.h"
#include "platform/media/media_capture.h"
#include "platform/system/file_system.h"
#include "platform/system/host_file.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"
#include "platform/windows/clipboard.h"
#include "shell/commands/dropped_files.h"
#include "support/cur_file.h"
#include "support/frame_writers.h"
#include "support/gif_writer.h"
#include "support/movie_sound.h"
#include "support/movie_writer.h"
#include "support/sound_writer.h"
#include "support/test_environment.h"
#include "text/editing/text_clipboard.h"

namespace loom::drive {
namespace {

ImageFormat formatOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::Jpeg;
    if (extension == ".bmp") return ImageFormat::Bmp;
    return ImageFormat::Png;
}

/// Paints a ring of that colour on white: it fills the smaller side, a quarter of its radius thick.
void paintRing(const Bitmap& image, Color color) {
    image.fill(kWhite);
    const int outer = std::min(image.width(), image.height()) / 2;
    const int inner = outer - outer / 4;
    const Point centre{image.width() / 2, image.height() / 2};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int dx = x - centre.x;
            const int dy = y - centre.y;
            const int distance = dx * dx + dy * dy;
            if (distance < outer * outer && distance >= inner * inner) image.row(y)[x] = pixelOf(color);
        }
    }
}

/// Makes the folder that a path of a file made at test time names, when it is not there yet.
void makeFolderFor(const std::string& path) {
    std::error_code made;
    if (const std::filesystem::path folder = std::filesystem::path(path).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, made);
}

/// Writes a file made at test time, into a folder of its own too when the path names one, and fails when it
/// cannot, so that a scenario never goes on without the file it asked for; VALUE is its full path.
void writeTestFile(Call& call, const std::string& path, std::string_view bytes) {
    makeFolderFor(path);
    if (!std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size())))
        throw Failure{"file", "cannot write " + path};
    call.value = std::filesystem::absolute(path).string();
}

void writeTestFile(Call& call, const std::string& path, const Bytes& bytes) {
    writeTestFile(call, path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// "PATH WIDTH HEIGHT RRGGBB [ring]": an image of one colour, or a ring of it on white, in the format its
/// extension names.
void writePicture(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    int width = 0;
    int height = 0;
    std::string color;
    std::string shape;
    if (!(in >> path >> width >> height >> color))
        throw Failure{"usage", "picture PATH WIDTH HEIGHT RRGGBB [ring]"};
    in >> shape;
    const Bitmap image(Size{width, height});
    if (image.size().empty()) throw Failure{"usage", "no such size"};
    const uint32_t rgb = uint32_t(std::stoul(color, nullptr, 16));
    const bool gif = std::filesystem::path(path).extension() == ".gif";
    if (shape == "ring" && gif) throw Failure{"usage", "a GIF has one colour"};
    if (shape == "ring") {
        paintRing(image, Color::hex(rgb));
    } else {
        image.fill(Color::hex(rgb));
    }
    const Bytes bytes = gif ? test::gifFile(image.size(), rgb) : encodeImage(image, formatOf(path));
    writeTestFile(call, path, bytes);
}

/// "PREFIX FRAMES": a sequence of 8-bit bitmaps PREFIX01.bmp, PREFIX02.bmp ...; VALUE is the first one's
/// path.
void writeBitmapFrames(Call& call) {
    std::istringstream in(call.argument);
    std::string prefix;
    int frames = 0;
    if (!(in >> prefix >> frames) || frames < 1) throw Failure{"usage", "bitmaps PREFIX FRAMES"};
    const std::filesystem::path path = std::filesystem::absolute(prefix);
    call.value = test::writeBitmapSequence(path.parent_path().string() + "/", path.filename().string(),
                                           {.frames = frames});
}

/// "PATH FRAMES [PALETTE-CHANGE]": an FLC animation.
void writeFlic(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    int frames = 0;
    int change = 0;
    if (!(in >> path >> frames) || frames < 1) throw Failure{"usage", "flic PATH FRAMES [PALETTE-CHANGE]"};
    in >> change;
    const Bytes bytes = test::flicFile({.frames = frames, .paletteChangeAt = change});
    writeTestFile(call, path, bytes);
}

/// "PATH RATE CHANNELS SAMPLES [adpcm]": a 16-bit WAV of that many frames of a rising ramp; for a path
/// ending in ".mp3" an MP3 of a sine tone as long; with "adpcm" a mono MS ADPCM WAV of one block of 500
/// samples, whatever the count and channels say.
void writeSound(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    std::string kind;
    uint32_t rate = 0;
    uint16_t channels = 0;
    size_t frames = 0;
    if (!(in >> path >> rate >> channels >> frames) || rate == 0 || channels == 0)
        throw Failure{"usage", "sound PATH RATE CHANNELS SAMPLES [adpcm]"};
    in >> kind;
    if (kind == "adpcm") {
        constexpr int16_t kFirst = 1000;
        constexpr int16_t kSecond = -1000;
        const Bytes bytes = test::msAdpcmFile(rate, kFirst, kSecond);
        writeTestFile(call, path, bytes);
        return;
    }
    if (std::filesystem::path(path).extension() == ".mp3") {
        makeFolderFor(path);
        if (!test::writeMp3Sound(std::filesystem::absolute(path).string(), int32_t(rate), channels,
                                 int64_t(frames)))
            throw Failure{"file", "cannot write " + path};
        call.value = std::filesystem::absolute(path).string();
        return;
    }
    std::vector<int16_t> samples(frames * channels);
    for (size_t n = 0; n < samples.size(); ++n) samples[n] = int16_t(n % 1000);
    const Bytes bytes = test::wavFile(rate, channels, samples);
    writeTestFile(call, path, bytes);
}

/// "on" or "off": while on, sounds play into memory at once in place of the output.
void captureSound(Call& call) {
    if (call.argument == "hold" || call.argument == "release") {
        if (!mediaCapturingAudio()) throw Failure{"state", "nothing is being captured"};
        mediaHoldCapturedAudio(call.argument == "hold");
        return;
    }
    if (call.argument != "on" && call.argument != "off")
        throw Failure{"usage", "capture on|off|hold|release"};
    mediaCaptureAudio(call.argument == "on");
}

/// "[LEAST MOST]": VALUE is the count of samples that played since capturing was turned on; fails unless
/// it lies from LEAST to MOST when they are given.
void countPlayed(Call& call) {
    if (!mediaCapturingAudio()) throw Failure{"state", "nothing is being captured"};
    const size_t played = mediaCapturedAudio().size();
    call.value = std::to_string(played);
    std::istringstream in(call.argument);
    size_t least = 0;
    size_t most = 0;
    if (in >> least >> most && (played < least || played > most))
        throw Failure{"played", std::to_string(played) + " samples played"};
}

/// VALUE is the quietest and the loudest sample captured, as "LEAST MOST".
void tellPlayedRange(Call& call) {
    if (!mediaCapturingAudio()) throw Failure{"state", "nothing is being captured"};
    const std::vector<int16_t> played = mediaCapturedAudio();
    if (played.empty()) throw Failure{"played", "nothing played"};
    const auto [least, most] = std::ranges::minmax(played);
    call.value = std::to_string(least) + " " + std::to_string(most);
}

/// "FILE...": the module folder becomes one of the scenario's own, which holds the build's modules and those
/// fixtures of the build, such as "crowded.imp", in place of those named before; importer modules are loaded
/// from it at their next use.
void modulesWithFixtures(Call& call) {
    const std::vector<std::string> files = call.words();
    if (files.empty()) throw Failure{"usage", "withmodules FILE..."};
    // The build's folder, also once an earlier call has moved the modules to the scenario's.
    static const std::string built = moduleFolder(ModuleFolder::Modules);
    const std::string root = built.substr(0, findLastPathSeparator(built.substr(0, built.size() - 1)) + 1);
    const std::string folder = withTrailingSeparator(absolutePath("scenario-modules"));
    if (failed(createFolders(folder))) throw Failure{"withmodules", "no folder for the modules"};
    for (const FolderEntry& entry : listFolder(folder, "*").valueOr({}))
        if (!entry.status.isFolder) static_cast<void>(removePath(folder + entry.name));
    std::vector<std::pair<std::string, std::string>> copies;
    for (const FolderEntry& entry : listFolder(built, "*").valueOr({}))
        if (!entry.status.isFolder) copies.emplace_back(built + entry.name, folder + entry.name);
    for (const std::string& file : files) copies.emplace_back(root + "fixtures\\" + file, folder + file);
    for (const auto& [from, to] : copies) {
        const Result<Bytes> bytes = readWholeFile(from);
        if (!bytes || failed(writeWholeFile(to, *bytes))) throw Failure{"withmodules", "cannot copy " + from};
    }
    setModuleFolderForTesting(ModuleFolder::Modules, folder);
}

/// "FIXTURE": plug-in hosting starts again over a plug-in folder of the scenario's own, which holds the
/// build's plug-ins and that fault fixture of the build, such as "viewer", in place of the one named before.
void hostWithFixture(Call& call) {
    if (call.argument.empty()) throw Failure{"usage", "withplugin FIXTURE"};
    // The build's folder, also once an earlier fixture has moved the plug-ins to the scenario's.
    static const std::string built = moduleFolder(ModuleFolder::Plugins);
    const std::string root = built.substr(0, findLastPathSeparator(built.substr(0, built.size() - 1)) + 1);
    const std::string folder = withTrailingSeparator(absolutePath("scenario-plugins"));
    if (failed(createFolders(folder))) throw Failure{"withplugin", "no folder for the plug-ins"};
    for (const FolderEntry& entry : listFolder(folder, "*.z32").valueOr({}))
        static_cast<void>(removePath(folder + entry.name));
    std::vector<std::pair<std::string, std::string>> copies;
    for (const FolderEntry& entry : listFolder(built, "*.z32").valueOr({}))
        copies.emplace_back(built + entry.name, folder + entry.name);
    copies.emplace_back(root + "fixtures\\" + call.argument + ".z32", folder + call.argument + ".z32");
    for (const auto& [from, to] : copies) {
        const Result<Bytes> bytes = readWholeFile(from);
        if (!bytes || failed(writeWholeFile(to, *bytes))) throw Failure{"withplugin", "cannot copy " + from};
    }
    // The windows' drop targets and the plug-ins' transitions go with hosting, and come again with it.
    droppedFilesShutDown();
    transPluginsStop();
    kovHostShutdown();
    setModuleFolderForTesting(ModuleFolder::Plugins, folder);
    (void)removePath(kovCacheFile());
    if (!kovHostStartup()) throw Failure{"withplugin", "plug-in hosting did not start"};
    droppedFilesStartUp();
    transPluginsStart();
    menuBuildZorbMenus();
    static_cast<void>(menuRebuildCommands());
}

/// "LEAST": lets the program run until that many samples were captured, for as long as a loaded machine may
/// need, since the media library plays beside the program in real time.
void awaitPlayed(Call& call) {
    if (!mediaCapturingAudio()) throw Failure{"state", "nothing is being captured"};
    std::istringstream in(call.argument);
    size_t least = 0;
    if (!(in >> least)) throw Failure{"usage", "awaitplayed LEAST"};
    call.repeatPatiently(
        [least] { return mediaCapturedAudio().size() >= least; },
        [] {
            return Failure{"awaitplayed", std::to_string(mediaCapturedAudio().size()) + " samples played"};
        });
}

test::MovieContainer containerOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".mp4") return test::MovieContainer::Mp4;
    if (extension == ".avi") return test::MovieContainer::Avi;
    if (extension == ".webm") return test::MovieContainer::WebM;
    throw Failure{"usage", "a movie is .webm, .mp4 or .avi"};
}

/// "PATH FRAMES [sound]": a movie of 64 x 48 at 10 frames a second, each frame one colour, in the container
/// that the extension names; with "sound" it plays a sine tone too.
void writeDriverMovie(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    int frames = 0;
    if (!(in >> path >> frames) || frames < 1) throw Failure{"usage", "movie PATH FRAMES [sound]"};
    std::string sound;
    in >> sound;
    const test::MovieContainer container = containerOf(path);
    if (!test::canWriteMovie(container)) throw Failure{"missing", "this machine cannot write " + path};
    makeFolderFor(path);
    if (!test::writeMovie(path, {.container = container, .frames = frames, .withSound = sound == "sound"}))
        throw Failure{"file", "cannot write " + path};
    call.value = std::filesystem::absolute(path).string();
}

/// "on", "off", or nothing: while on, the sound that movies play themselves reaches a sink of ours; VALUE is
/// the loudest sample that reached it, 0 for silence.
void captureMovieSound(Call& call) {
    static std::optional<test::MovieSoundCapture> capture;
    if (call.argument == "on") return capture.emplace(), void();
    if (call.argument == "off") return capture.reset();
    if (!call.argument.empty()) throw Failure{"usage", "moviesound [on|off]"};
    if (!capture) throw Failure{"state", "movie sound is not being captured"};
    call.value = std::to_string(capture->loudest());
}

/// "PATH TEXT": the text as it stands, as a document to import.
void writeDocument(Call& call) {
    const size_t space = call.argument.find(' ');
    if (space == std::string::npos) throw Failure{"usage", "document PATH TEXT"};
    writeTestFile(call, call.argument.substr(0, space), std::string_view(call.argument).substr(space + 1));
}

/// "PATH": the file is gone, as when an author moved or deleted it.
void removeFile(Call& call) {
    std::error_code error;
    if (!std::filesystem::remove(call.argument, error)) throw Failure{"missing", call.argument};
}

/// "PATH BYTES": the file keeps only its first bytes, as a copy that was cut short.
void cutFile(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    uintmax_t size = 0;
    if (!(in >> path >> size)) throw Failure{"usage", "cutfile PATH BYTES"};
    std::error_code error;
    std::filesystem::resize_file(path, size, error);
    if (error) throw Failure{"failed", error.message()};
}

/// "PATH": a cursor file of one 32 by 32 image: four black and four white pixels at the left of its top row.
void writeCursorFile(Call& call) {
    const Bytes bytes = CurFile().bytes();
    writeTestFile(call, call.argument, asText(bytes));
}

/// "PATH COUNT": a plain text of that many letters and no line feeds.
void writeLongText(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    size_t count = 0;
    if (!(in >> path >> count)) throw Failure{"usage", "longtext PATH COUNT"};
    std::string text(count, ' ');
    for (size_t n = 0; n < count; ++n) text[n] = n % 6 == 5 ? ' ' : char('a' + n % 26);
    writeTestFile(call, path, text);
}

/// "COUNT": the serial ports that the program finds from now on, 0 for none.
void setSerialPorts(Call& call) { setTestSerialPorts(call.numbers(1).front()); }

/// Pages printed from now on go into a PDF file, and the print dialog is taken as answered with it.
void printIntoFile(Call& call) {
    if (call.argument.empty()) throw Failure{"usage", "printer PATH"};
    const std::string path = std::filesystem::absolute(call.argument).string();
    setPrinterFile(path);
    setPrintDialogAnswer(path);
    call.value = path;
}

/// Lists the messages that the simulated video player has had, one a line.
void listVideoLog(Call& call) {
    Result<SharedLibrary> player = SharedLibrary::load(moduleFolder(ModuleFolder::Modules) + "simulated.vdr");
    if (!player) throw Failure{"file", "no simulated video player"};
    const auto log = reinterpret_cast<const char* (*)()>(player->find("simulated_player_log"));
    if (!log) throw Failure{"file", "no simulated video player"};
    std::istringstream lines{std::string(log())};
    for (std::string line; std::getline(lines, line);) call.list(line, 1);
}

/// "RTF": as another program copies a document, as rich text and, for programs that take no formatting,
/// its source as plain text.
void copyRichText(Call& call) {
    if (call.argument.empty()) throw Failure{"usage", "copyrtf RTF"};
    emptyClipboard({});
    setClipboardData(ClipboardFormat::Text, copyOf(asBytes(call.argument)));
    setClipboardData(richTextClipboardFormat(), copyOf(asBytes(call.argument)));
}

/// "FORMAT TEXT": the text is the clipboard's only data, under the registered format, as another program
/// copies it.
void copyData(Call& call) {
    const size_t space = call.argument.find(' ');
    if (space == std::string::npos) throw Failure{"usage", "copydata FORMAT TEXT"};
    emptyClipboard({});
    setClipboardData(registerClipboardFormat(call.argument.substr(0, space)),
                     copyOf(asBytes(std::string_view(call.argument).substr(space + 1))));
}

/// A format's number, or a registered format's name.
ClipboardFormat formatNamed(std::string_view name) {
    if (!name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; }))
        return ClipboardFormat(std::stoi(std::string(name)));
    return registerClipboardFormat(name);
}

std::pair<ClipboardFormat, std::string> formatAndPath(Call& call, std::string_view usage) {
    const size_t space = call.argument.find(' ');
    if (space == std::string::npos) throw Failure{"usage", std::string(usage)};
    return {formatNamed(std::string_view(call.argument).substr(0, space)), call.argument.substr(space + 1)};
}

/// "FORMAT PATH": the file's bytes are the clipboard's only data, as another program copies them. FORMAT
/// is a number or a registered name.
void putFile(Call& call, bool alone) {
    const auto [format, path] = formatAndPath(call, "copyfile FORMAT PATH");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"file", "cannot read " + path};
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (alone) emptyClipboard({});
    setClipboardData(format, copyOf(asBytes(bytes)));
}

/// "FORMAT PATH": writes what the clipboard holds in that format; VALUE is its size.
void saveClipboard(Call& call) {
    const auto [format, path] = formatAndPath(call, "clipsave FORMAT PATH");
    const std::optional<Bytes> data = clipboardData(format);
    if (!data) throw Failure{"missing", "the clipboard holds nothing in that format"};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
    if (!out) throw Failure{"file", "cannot write " + path};
    call.value = std::to_string(data->size());
}

/// Plain text from another program; the command's escapes give its line ends.
void copyPlainText(Call& call) {
    emptyClipboard({});
    setClipboardData(ClipboardFormat::Text, copyOf(asBytes(fromUtf8(unescaped(call.argument)))));
}

void readPlainText(Call& call) {
    const std::optional<Bytes> text = clipboardData(ClipboardFormat::Text);
    if (!text) throw Failure{"missing", "the clipboard holds no plain text"};
    call.value = toUtf8(textBeforeNul(*text));
}

/// Registered formats by their number, which is the same in every copy of the program that registers them
/// in the same order.
void listClipboardFormats(Call& call) {
    std::string numbers;
    for (const ClipboardFormat format : clipboardFormats())
        numbers += (numbers.empty() ? "" : " ") + std::to_string(raw(format));
    call.value = numbers;
}

void playClipboardMetafile(Call& call) {
    const std::vector<int> at = call.numbers(2);
    const std::optional<MetafilePicture> picture =
        readMetafilePicture(clipboardData(ClipboardFormat::MetafilePicture).value_or(Bytes()));
    if (!picture) throw Failure{"none", "the clipboard holds no metafile picture"};
    if (!metafilePlay(screenGetDC(), picture->metafile, Rect::at({at[0], at[1]}, picture->size)))
        throw Failure{"gone", "the metafile is gone"};
    call.value = std::to_string(picture->size.width) + "x" + std::to_string(picture->size.height);
}

}  // namespace

void addMediaCommands(CommandTable& table) {
    table["serialports"] = {"COUNT: the serial ports that the program finds from now on, 0 for none",
                            setSerialPorts};
    table["printer"] = {
        "PATH: pages printed from now on go into that PDF file, the print dialog answered with it; "
        "VALUE is its full path",
        printIntoFile};
    table["videolog"] = {"lists the messages that the simulated video player has had", listVideoLog};
    table["picture"] = {
        "PATH WIDTH HEIGHT RRGGBB [ring]: writes an image of one colour, or a ring of it on white, PNG, "
        "JPEG, BMP or GIF by the extension; VALUE is its full path",
        writePicture};
    table["bitmaps"] = {
        "PREFIX FRAMES: writes a numbered sequence of bitmaps, frame i white with a box of "
        "its own colour; VALUE is the first file's path",
        writeBitmapFrames};
    table["movie"] = {
        "PATH FRAMES [sound]: writes a WebM, MP4 or AVI movie by the extension whose frames each have one "
        "colour, with a tone when asked",
        writeDriverMovie};
    table["moviesound"] = {
        "[on|off]: the sound that movies play themselves is captured from now on; VALUE is its loudest "
        "sample",
        captureMovieSound};
    table["flic"] = {"PATH FRAMES [PALETTE-CHANGE]: writes an FLC animation of such frames", writeFlic};
    table["metafile"] = {
        "X Y: plays the clipboard's metafile picture on the presentation window there; VALUE is "
        "its size, WIDTHxHEIGHT",
        playClipboardMetafile};
    table["copyrtf"] = {"RTF: puts the document on the clipboard as another program copies it", copyRichText};
    table["copydata"] = {
        "FORMAT TEXT: puts the text on the clipboard under that format, as another program copies it",
        copyData};
    table["copytext"] = {
        "TEXT: puts plain text on the clipboard as another program copies it; \\r and \\n "
        "are line ends",
        copyPlainText};
    table["copyfile"] = {
        "FORMAT PATH: puts the file's bytes on the clipboard under that format, as another "
        "program copies them",
        [](Call& call) { putFile(call, true); }};
    table["copyadd"] = {"FORMAT PATH: as copyfile, beside what the clipboard holds",
                        [](Call& call) { putFile(call, false); }};
    table["clipsave"] = {"FORMAT PATH: writes the clipboard's data of that format; VALUE is its size",
                         saveClipboard};
    table["cliptext"] = {"VALUE is the clipboard's plain text", readPlainText};
    table["clipformats"] = {"VALUE is the numbers of the clipboard's formats, in its own order",
                            listClipboardFormats};
    table["document"] = {"PATH TEXT: writes the text as a file; VALUE is its full path", writeDocument};
    table["removefile"] = {"PATH: deletes the file", removeFile};
    table["cutfile"] = {"PATH BYTES: cuts the file to its first BYTES bytes", cutFile};
    table["curfile"] = {"PATH: writes a cursor file of one small picture; VALUE is its full path",
                        writeCursorFile};
    table["longtext"] = {"PATH COUNT: writes a plain text of that many characters", writeLongText};
    table["sound"] = {
        "PATH RATE CHANNELS FRAMES [adpcm]: writes a 16-bit WAV, an MS ADPCM one, or an MP3 tone for a path "
        "ending in .mp3; VALUE is its full path",
        writeSound};
    table["capture"] = {
        "on|off|hold|release: sounds play at once into memory, forgetting what played before; "
        "while held, a sound stays at its first buffer, still playing",
        captureSound};
    table["played"] = {"[LEAST MOST]: VALUE is the count of samples captured; fails outside LEAST to MOST",
                       countPlayed};
    table["playedrange"] = {"VALUE is the quietest and the loudest sample captured: LEAST MOST",
                            tellPlayedRange};
    table["withplugin"] = {
        "FIXTURE: plug-in hosting starts again with the build's plug-ins and that test fixture, such as "
        "viewer",
        hostWithFixture};
    table["withmodules"] = {
        "FILE...: importer modules come from a folder that holds the build's modules and those test "
        "fixtures, such as crowded.imp",
        modulesWithFixtures};
    table["awaitplayed"] = {
        "LEAST: lets the program run until that many samples were captured, a minute of "
        "real time at the most",
        awaitPlayed};
}

}  // namespace loom::drive
