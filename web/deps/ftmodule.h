/* The FreeType modules of the web build: the outlines of OpenType CFF faces (the OCR-B face the build compiles into
   the print library) and of TrueType faces (the labels' IPA Gothic); nothing is rendered by FreeType. */
FT_USE_MODULE(FT_Module_Class, psaux_module_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Driver_ClassRec, cff_driver_class)
