// Brindle.lv2's only exported symbols: the plug-in's descriptor and its UI's, both in this binary.
#include "Lv2Binding.h"
#include "Lv2Ui.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? &Lv2Binding::descriptor() : nullptr;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    return index == 0 ? &Lv2Ui::descriptor() : nullptr;
}
