/*
 * Registers a label's settings as named properties that read and write through Text's accessors
 * rather than its members.
 */
#include "platform/ui_text.hpp"

#include "platform/class_registry.hpp"

namespace brindle::ui {

void Text::describe(ClassBuilder<Text>& c) {
    // Writing "text" runs setText(), which also clears logical_. Binding the member text_ directly
    // would leave an earlier right-to-left string beside the new one, and logicalText() would no
    // longer match what is shown.
    c.property<std::string>("text", &Text::text, &Text::setText)
        .property<std::shared_ptr<Font>>("font", &Text::font, &Text::setFont)
        .property<int>("fontSize", &Text::fontSize, &Text::setFontSize)
        .property<FontStyle>("fontStyle", &Text::fontStyle, &Text::setFontStyle)
        .property<TextAnchor>("alignment", &Text::alignment, &Text::setAlignment)
        .property<HorizontalWrapMode>("horizontalOverflow", &Text::horizontalOverflow,
                                      &Text::setHorizontalOverflow)
        .property<VerticalWrapMode>("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow)
        .property<float>("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .property<bool>("richText", &Text::richText, &Text::setRichText)
        .property<bool>("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::setResizeTextForBestFit)
        .property<int>("resizeTextMinSize", &Text::resizeTextMinSize, &Text::setResizeTextMinSize);
}

}  // namespace brindle::ui
