/* Courseloom plug-ins: tracking.
 *
 * A tracking provider is a scripting Zorb (KovScripting) that reports a learner's progress to a management
 * system. Its message table lists global methods, lines that begin "* ", one for each tracking function of the
 * calculation language and named as it is: KOV_TRACKING_PREFIX and the rest of the function's name, such as
 * "CMIGetScore" or "CMISetStatus string a1". The host calls the method with the function's arguments and gives
 * the script what the method answers; a provider that names its methods with KOV_TRACKING_OLDER_PREFIX is
 * called by those names. A provider may call the open piece and the host's services like any scripting Zorb.
 */
#ifndef COURSELOOM_PLUGIN_TRACKING_H
#define COURSELOOM_PLUGIN_TRACKING_H

#include <courseloom/plugin_scripting.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_TRACKING_VERSION 1

#define KOV_TRACKING_PREFIX "CMI"
#define KOV_TRACKING_OLDER_PREFIX "RZ"

#endif
