"""The capture targets: which circuit simulation renders each profile, at which settings.

The plug-in URIs are needed only to run the renderer; the profiles themselves are described
by their voice. Cabinet simulation is never enabled: the profiles are amplifiers and pedals alone.
"""
from dataclasses import dataclass, field

PLUGIN_ROOT = "http://guitarix.sourceforge.net/plugins/"


@dataclass(frozen=True)
class Target:
    name: str          # output file stem, e.g. "amp01"
    voice: str         # neutral description of the sound
    gear_type: str     # metadata "gear_type"
    tone_type: str     # metadata "tone_type"
    plugin: str        # plug-in URI relative to PLUGIN_ROOT
    ports: dict = field(default_factory=dict)

    @property
    def uri(self):
        return PLUGIN_ROOT + self.plugin

    @property
    def esr_bar(self):
        """Validation ESR a profile must reach: tighter for clean and crunch voices."""
        return 0.05 if self.tone_type in ("clean", "crunch") else 0.10


# The amplifiers are numbered by the nonlinear fraction measured on their rendered validation
# target (see export.py), from the cleanest to the most distorted.
TARGETS = [
    Target("amp01", "small combo at low gain, clean", "amp", "clean",
           "gx_redeye#chump", {"Gain": 0.2, "Volume": 0.15, "Intensity": 0.0}),
    Target("amp02", "larger combo at medium gain, clean with a soft edge", "amp", "clean",
           "gx_redeye#bigchump", {"Gain": 0.5, "Volume": 0.4, "Intensity": 0.0}),
    Target("amp03", "bright studio preamp, light crunch", "preamp", "crunch",
           "gx_studiopre#studiopre", {"volume": 0.3, "master": 0.4}),
    Target("amp04", "British-style preamp at low drive, crunch", "preamp", "crunch",
           "gx_jcm800pre_#_jcm800pre_", {"P6v": 0.2, "GAIN": -13.0}),
    Target("amp05", "high-gain circuit at moderate drive, tight crunch", "amp", "crunch",
           "gxmetal_amp#metal_amp", {"DRIVE": 12.0, "PREGAIN": 6.0, "GAIN1": 2.0}),
    Target("amp06", "small combo pushed hard, overdrive", "amp", "overdrive",
           "gx_redeye#vibrochump", {"Gain": 0.8, "Volume": 0.25, "Intensity": 0.0}),
    Target("amp07", "vintage-style single-channel amp, driven", "amp", "overdrive",
           "gx_w20#w20", {"gain": 0.2, "level": 0.4}),
    Target("amp08", "British-style preamp at high drive", "preamp", "hi_gain",
           "gx_jcm800pre_#_jcm800pre_", {"P6v": 0.75, "GAIN": -12.0}),
    Target("amp09", "high-gain head at full drive", "amp", "hi_gain",
           "gxmetal_head#metal_head", {"DRIVE": 0.7, "PREGAIN": 6.0, "GAIN1": 8.0, "HIGHGAIN": 1.0}),
    Target("pedal1", "mid-hump overdrive pedal", "pedal", "overdrive",
           "gxts9#ts9sim", {"fslider2_": 0.5, "fslider0_": -2.0, "BYPASS": 1.0}),
    Target("pedal2", "hard-clipping distortion pedal", "pedal", "hi_gain",
           "gx_bossds1_#_bossds1_", {"DRIVE": 0.6, "LEVEL": 0.0, "TONE": 0.5, "BYPASS": 1.0}),
    Target("pedal3", "sustaining fuzz pedal", "pedal", "fuzz",
           "gx_muff_#_muff_", {"TONE": 0.5, "VOLUME": 0.6}),
    Target("pedal4", "germanium-style fuzz pedal", "pedal", "fuzz",
           "gx_fuzzface_#_fuzzface_", {"FUZZ": 0.7, "LEVEL": 0.5}),
]

BY_NAME = {t.name: t for t in TARGETS}
