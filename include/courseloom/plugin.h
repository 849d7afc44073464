/* Courseloom plug-in interface.
 *
 * A plug-in is a shared object named *.z32 in the program's plug-in folder. It exports the five entry points
 * declared at the end of plugin_core.h. The host finds its classes through DllGetClassInfo, asks classes that
 * offer KovRegister to describe themselves in the plug-in registry, and creates instances by class and
 * interface identifier. Every interface is a pointer to a record whose first member is its table of
 * functions; every table begins with QueryInterface, AddRef and Release. Functions answer a KovResult: 0 for
 * success, a code of the 0x8004 family for a failure.
 *
 * Records that are stored (KovClassInfo) keep their exact bytes. Records that only cross between the host and
 * a plug-in keep the order of their fields, with members that hold addresses as wide as a pointer.
 * Everything here is plain C and calls back on the program's one thread.
 *
 * Paths. A path that the host gives for opening (KovAppInfo's KOV_APP_PROGRAM_PATH, KovPieceAccess's
 * LocateFile) is in this machine's own form, UTF-8, and opens with the C library. Paths that a piece keeps
 * (file specifications, dragged files) are in the program's drive form, "C:\" standing for the root folder;
 * LocateFile turns one into a path that opens. The host takes either form wherever it is given a path.
 *
 * This header gives every interface of the plug-in world. A plug-in of one kind may include just the headers
 * of its kind instead; each includes what it builds on:
 *
 *     plugin_core.h         identifiers, results, the unknown, allocator, class objects, the registry and
 *                           its loaded-file objects
 *     plugin_values.h       values, symbols, lists and property lists
 *     plugin_streams.h      streams, and the host's memory and chunk streams
 *     plugin_services.h     the host's services: memory, progress, notifications, media formats and drops
 *     plugin_dialogs.h      a plug-in's own dialogs
 *     plugin_drawing.h      drawing contexts, bitmaps, metafiles, sprite instances
 *     plugin_assets.h       assets, their callback object, media links
 *     plugin_scripting.h    scripting Zorbs, event senders, the open piece
 *     plugin_transitions.h  transitions, and tools of the Zorbs menu
 *     plugin_downloads.h    download streams and status, networking modules
 *     plugin_tracking.h     tracking providers
 */
#ifndef COURSELOOM_PLUGIN_H
#define COURSELOOM_PLUGIN_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_values.h>
#include <courseloom/plugin_streams.h>
#include <courseloom/plugin_services.h>
#include <courseloom/plugin_dialogs.h>
#include <courseloom/plugin_drawing.h>
#include <courseloom/plugin_assets.h>
#include <courseloom/plugin_scripting.h>
#include <courseloom/plugin_transitions.h>
#include <courseloom/plugin_downloads.h>
#include <courseloom/plugin_tracking.h>

/* Rises when any header of the plug-in world gains declarations; those it has keep their form.
 * 2: the loaded-file object of plugin_core.h. */
#define COURSELOOM_PLUGIN_VERSION 2

#endif
