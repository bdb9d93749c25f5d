#include "editor/controls/PassiveImage.h"

std::unique_ptr<juce::Component> makePassiveImage (const juce::Image& image)
{
    struct ImgComp : public juce::Component
    {
        explicit ImgComp (const juce::Image& picture) : img (picture)
        {
            setInterceptsMouseClicks (false, false);
            // Kept at its drawn size: whatever moves below it (the glow, the meters) repaints it.
            setBufferedToImage (true);
        }

        void paint (juce::Graphics& g) override
        {
            if (img.isValid())
                g.drawImage (img, getLocalBounds().toFloat());
        }

        juce::Image img;
    };

    return std::make_unique<ImgComp> (image);
}
