#pragma once

// The plug-in's embedded resources. Include this rather than the generated headers: it gives
// every resource in the namespace BinaryData, including the ones that are deliberately left out
// of the lookup-by-name table (BinaryData::namedResourceList, getNamedResource).

#include "BinaryData.h"
#include "UnlistedBinaryData.h"

namespace BinaryData
{
using UnlistedBinaryData::buttonOff_png;
using UnlistedBinaryData::buttonOff_pngSize;
using UnlistedBinaryData::buttonOn_png;
using UnlistedBinaryData::buttonOn_pngSize;
using UnlistedBinaryData::delete_clicked_png;
using UnlistedBinaryData::delete_clicked_pngSize;
using UnlistedBinaryData::delete_off_png;
using UnlistedBinaryData::delete_off_pngSize;
using UnlistedBinaryData::save_clicked_png;
using UnlistedBinaryData::save_clicked_pngSize;
using UnlistedBinaryData::save_off_png;
using UnlistedBinaryData::save_off_pngSize;
using UnlistedBinaryData::save_over_png;
using UnlistedBinaryData::save_over_pngSize;
} // namespace BinaryData
