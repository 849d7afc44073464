/* The dot's drop box, opened by its asset's method "dropBox". */
#ifndef SPRITE_DROP_BOX_H
#define SPRITE_DROP_BOX_H

#include <courseloom/plugin.h>

/* The name of the format that carries a dot's label. */
#define SPRITE_LABEL_FORMAT "application/x-probe-dot-label"

/* Shows the drop box until OK; its window takes drops while it is open. */
KovResult dotDropBox(KovCallback* callback);

#endif
