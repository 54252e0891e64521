// Dialogs 229 "Bucket Specification", 233 "Date Bucket Specification" and 234 "String Bucket
// Specification": each edits one grouping box's BucketSpec and answers IDOK after storing into it,
// or 0 when cancelled or closed.
#pragma once

#include "operations/grouping/BucketSpec.h"

class QWidget;

int EditIntervalBucket(BucketSpec& spec, QWidget* owner);
int EditDateBucket(BucketSpec& spec, QWidget* owner);
int EditStringBucket(BucketSpec& spec, QWidget* owner);
