#ifndef QELMORRINVESP_EXPORT_H
#define QELMORRINVESP_EXPORT_H

// Marks what the module exports. The library is built with hidden visibility, so
// everything a host may call carries this mark.
#define QELMORRINVESP_API __attribute__((visibility("default")))

#endif
